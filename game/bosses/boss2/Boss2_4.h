// The stage-2 boss's fourth phase: columns of bullets thrown up and falling back, sweeping across
// the field from left to right, then a move.
#pragma once

#include "game/bosses/boss2/Boss2Base.h"

namespace Qor {

class Boss2_4 final : public Boss2Base {
public:
    // The handed record is dropped: every phase draws from its own.
    Boss2_4(float x, float y, RecordPtr handed);
    void Run() noexcept override;
    STGScene* CreateNext() override;

private:
    // One bullet per column at q: four over the field and to its left, four beyond its right
    // edge that never enter it; one draw each, in that order.
    void volley(int32_t q);
};

} // namespace Qor
