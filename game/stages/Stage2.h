// The first half of stage 2. For now a stand-in that ends in its first step and hands over to
// the mid-boss.
#pragma once

#include "game/engine/STGScene.h"

namespace Qor {

class Stage2 : public STGScene {
public:
    void Run() noexcept override;
    STGScene* CreateNext() override;
};

} // namespace Qor
