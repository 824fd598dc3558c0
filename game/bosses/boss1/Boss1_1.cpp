#include "game/bosses/boss1/Boss1_1.h"

namespace Qor {

Boss1_1::Boss1_1() : BossScene(1, {}, 270.0f, 120.0f) {}

void Boss1_1::Run() noexcept {
    Finish();
}

STGScene* Boss1_1::CreateNext() {
    return nullptr;
}

} // namespace Qor
