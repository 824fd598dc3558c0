// The sound effects by group; every maker returns a finished WAV member.
#pragma once

#include "assets/Bytes.h"

namespace Assets::Sounds {

// Menus, pick-ups and the members no screen plays.
Bytes Ok();
Bytes Cancel();
Bytes Item();
Bytes Graze();
Bytes BombItem();
Bytes LifeItem();
Bytes Unused(int variant);

// The player.
Bytes PlayerShot();
Bytes PlayerDeath();
Bytes BarrierUp();
Bytes BarrierBreak();
Bytes BarrierEnd();
Bytes BombOrbs();
Bytes BombTriangle();
Bytes BombCircle();

// Enemies: shots by number (1, 2, 3, 4, 6, 7, 10, 11, 16) and the vanish pop.
Bytes EnemyShot(int number);
Bytes Vanish();

} // namespace Assets::Sounds
