// Stage 3. For now a stand-in that ends in its first step and hands over to
// the final boss.
#pragma once

#include "game/engine/STGScene.h"

namespace Qor {

class Stage3 : public STGScene {
public:
    void Run() noexcept override;
    STGScene* CreateNext() override;
};

} // namespace Qor
