#include "game/bosses/midboss2/BossH2_1.h"

#include "game/stages/Stage2_2.h"

namespace Qor {

BossH2_1::BossH2_1() : BossScene(1, {}, 270.0f, 120.0f) {}

void BossH2_1::Run() noexcept {
    Finish();
}

STGScene* BossH2_1::CreateNext() {
    return new Stage2_2;
}

} // namespace Qor
