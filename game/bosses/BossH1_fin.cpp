/*
 * Drops its items on construction, before Run closes with kShortWait, and hands over to a new
 * Stage1_2 from CreateNext.
 */
#include "game/bosses/BossH1_fin.h"

#include "game/bosses/BossVanishEffect.h"
#include "game/stages/Stage1_2.h"

namespace Qor {

BossH1_fin::BossH1_fin(float x, float y, ImagePtr sky)
    : Stage1FinScene(x, y, std::move(sky), NewRing<BossH1VanishEffect>) {
    DropItems(30, x, y);
}

void BossH1_fin::Run() noexcept {
    Close(kShortWait);
}

STGScene* BossH1_fin::CreateNext() {
    return new Stage1_2;
}

} // namespace Qor
