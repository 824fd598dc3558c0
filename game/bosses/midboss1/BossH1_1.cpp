#include "game/bosses/midboss1/BossH1_1.h"

#include "game/stages/Stage1_2.h"

namespace Qor {

BossH1_1::BossH1_1() : BossScene(1, {}, 270.0f, 120.0f) {}

void BossH1_1::Run() noexcept {
    Finish();
}

STGScene* BossH1_1::CreateNext() {
    return new Stage1_2;
}

} // namespace Qor
