#include "game/bosses/boss2/Boss2_1.h"

namespace Qor {

Boss2_1::Boss2_1() : BossScene(1, {}, 270.0f, 120.0f) {}

void Boss2_1::Run() noexcept {
    Finish();
}

STGScene* Boss2_1::CreateNext() {
    return nullptr;
}

} // namespace Qor
