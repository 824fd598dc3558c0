// The second half of stage 1, after the mid-boss. For now a stand-in that ends in its first step
// and hands over to the stage boss.
#pragma once

#include "game/engine/STGScene.h"

namespace Qor {

class Stage1_2 : public STGScene {
public:
    void Run() noexcept override;
    STGScene* CreateNext() override;
};

} // namespace Qor
