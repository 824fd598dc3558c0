#include "game/bosses/boss3/Boss3_1.h"

namespace Qor {

Boss3_1::Boss3_1() : BossScene(1, {}, 270.0f, 120.0f) {}

void Boss3_1::Run() noexcept {
    Finish();
}

STGScene* Boss3_1::CreateNext() {
    return nullptr;
}

} // namespace Qor
