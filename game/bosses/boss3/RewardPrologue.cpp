/*
 * Holds the caller for 60 steps in all, then leaves the boss open to hits.
 */
#include "game/bosses/boss3/RewardPrologue.h"

namespace Qor {

void RewardPrologue(BossScene& boss, const PhaseRow::Reward& reward) {
    ClearToItems(boss);
    boss.Wait(2);
    GiveReward(boss, reward);
    ClearToItems(boss);
    boss.Wait(58);
    boss.invincible = false;
}

} // namespace Qor
