// What every boss phase shares: its hit circle and constructor steps from the phase table, the
// openings of the scripts, the reward and the random move. A family base (the stage-1 bosses' in
// Stage1BossBase.h, the other families' in their own folders) stands on BossScene and these.
#pragma once

#include <cstdint>

#include "framework/core/Ptr.h"
#include "framework/game/graphics/Graphics2D.h"
#include "framework/game/image/Image.h"
#include "game/engine/Angle.h"
#include "game/bosses/PhaseTable.h"
#include "game/engine/BossScene.h"
#include "game/engine/Shape.h"

namespace Qor {

// The row's hit circle; empty for a radius of 0.
Vesk::Ptr<Shape, 0> PhaseShape(const PhaseRow& row);
// The constructor's last steps, after the handles are stored: invincible, the row's clear, then
// the home move (or, without one, the start velocity of a first phase).
void EnterPhase(BossScene& boss, const PhaseRow& row);

// The heading from the boss to the player; 0 when the player stands on the boss.
Angle AimAtPlayer(const BossScene& boss);

// The stage-2 bosses' sprite: of a sheet of three 32-pixel cells, the left-moving one while vx is
// below −0.001, the right-moving one above 0.001, else the standing one, drawn on the boss.
void DrawCellByVelocity(Vesk::Game::Graphics2D* graphics, const Vesk::Ptr<Vesk::Game::Image>& sheet,
                        const BossScene& boss);

// Every enemy shot and pending shot turned into an item.
void ClearToItems(BossScene& boss);
// Clear, wait 2, clear, wait 58, vulnerable: the boss arrives home as it can be hit. Scripts
// whose opening differs write it out from these steps.
void StandardPrologue(BossScene& boss);
// The standard opening with the row's reward dropped right after the first or the second clear.
enum class RewardAt { FirstClear, SecondClear };
void StandardPrologue(BossScene& boss, const PhaseRow::Reward& reward, RewardAt at);
// Clear, wait 50, vulnerable, a hit circle of the radius, stop, clear.
void EyeOpeningPrologue(BossScene& boss, float radius);
// The stage bosses' opening up to their music: clear, wait 2, clear, the stage music faded out
// when it is playing, wait 58. Each boss goes on with its own track.
void MusicPrologue(BossScene& boss);
// Clear, wait 2, clear, wait 60, stop, vulnerable, wait 40.
void LongPrologue(BossScene& boss);

// The row's reward at the boss: the extra item popping 60 pixels straight up, then the point
// items.
void GiveReward(BossScene& boss, const PhaseRow::Reward& reward);

// A move of a random length toward the middle line: the target y from top to top + spanY, the
// target x step to 2 step from the boss, to the right from x <= middleX. Two draws, y's first.
struct RandomMove {
    float top = 100.0f;
    float spanY = 40.0f;
    float step = 60.0f;
    float middleX = 270.0f;
    int32_t frames = 60;
};
void MoveRandomly(BossScene& boss, const RandomMove& move = {});

} // namespace Qor
