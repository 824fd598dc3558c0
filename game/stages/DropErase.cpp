/*
 * Separates kills from other erasures by hit points alone: 1 left pays nothing, 0 pays.
 */
#include "game/stages/DropErase.h"

#include "game/engine/Enemy.h"
#include "game/engine/NeedleBase.h"

namespace Qor {

void DropErase(Enemy& enemy, int32_t items) {
    if (enemy.hp > 0) return;
    EraseEnemyBase(enemy);
    enemy.DropItems(items, enemy.x, enemy.y);
}

} // namespace Qor
