// The stage-2 boss's first phase: it flies in from the upper right, takes the music over, and
// fires two rings whose starting headings swing back and forth against each other.
#pragma once

#include "game/bosses/boss2/Boss2Base.h"

namespace Qor {

class Boss2_1 final : public Boss2Base {
public:
    Boss2_1();
    void Run() noexcept override;
    STGScene* CreateNext() override;
};

} // namespace Qor
