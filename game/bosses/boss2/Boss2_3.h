// The stage-2 boss's third phase: an extra life and point items, then two rings turning in
// opposite senses, faster and slower in turn.
#pragma once

#include "game/bosses/boss2/Boss2Base.h"

namespace Qor {

class Boss2_3 final : public Boss2Base {
public:
    // The handed record is dropped: every phase draws from its own.
    Boss2_3(float x, float y, RecordPtr handed);
    void Run() noexcept override;
    STGScene* CreateNext() override;
};

} // namespace Qor
