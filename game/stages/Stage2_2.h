// The second half of stage 2, after the mid-boss. For now a stand-in that ends in its first step
// and hands over to the stage boss.
#pragma once

#include "game/engine/STGScene.h"

namespace Qor {

class Stage2_2 : public STGScene {
public:
    void Run() noexcept override;
    STGScene* CreateNext() override;
};

} // namespace Qor
