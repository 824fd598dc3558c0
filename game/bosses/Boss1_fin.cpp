/*
 * Gives the shared stage-1 closing its Boss1VanishEffect rings and runs it with the long wait.
 */
#include "game/bosses/Boss1_fin.h"

#include "game/bosses/BossVanishEffect.h"

namespace Qor {

Boss1_fin::Boss1_fin(float x, float y, ImagePtr sky)
    : Stage1FinScene(x, y, std::move(sky), NewRing<Boss1VanishEffect>) {}

void Boss1_fin::Run() noexcept {
    Close(kLongWait);
}

} // namespace Qor
