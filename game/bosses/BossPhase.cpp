/*
 * Supplies the steps boss phases are built from, in two groups. PhaseShape and EnterPhase serve
 * construction and leave the boss invincible; the prologues open the script, clearing shots and
 * waiting until the boss may be hit. Rewards and random moves take their numbers from the game
 * panel's shared random sequence, so the order of these calls is part of how a run plays out.
 */
#include "game/bosses/BossPhase.h"

#include "game/app/data/SoundHelpers.h"
#include "game/engine/GamePanel.h"
#include "game/engine/Item.h"
#include "game/engine/Player.h"
#include "game/engine/SimpleShot.h"

namespace Qor {

namespace {

// The extra item of a reward pops this far straight up.
constexpr float kRewardRise = -60.0f;

constexpr int32_t kCellWidth = 32;
// Left edges of the cells within the sheet, in pixels.
constexpr int32_t kStandingCell = 0;
constexpr int32_t kRightCell = 32;
constexpr int32_t kLeftCell = 64;
// Slower than this a boss counts as standing.
constexpr float kStill = 0.001f;

} // namespace

Vesk::Ptr<Shape, 0> PhaseShape(const PhaseRow& row) {
    if (row.radius <= 0.0f) return {};
    return Vesk::MakePtr<Circle>(row.radius);
}

void EnterPhase(BossScene& boss, const PhaseRow& row) {
    boss.invincible = true;
    if (row.clear != ShotClear::None)
        boss.gamePanel->ClearEnemyShots(row.clear == ShotClear::ToItems,
                                        row.clear == ShotClear::ToItems);
    // A home move wins over a start velocity. With neither, the boss keeps the velocity it has.
    if (row.home.frames > 0)
        boss.MoveTo(row.home.x, row.home.y, row.home.frames);
    else if (row.start)
        boss.vy = row.start->vy;
}

Angle AimAtPlayer(const BossScene& boss) {
    // Calls the overload that takes a position, not itself.
    return AimAtPlayer(boss, boss.x, boss.y);
}

void DrawCellByVelocity(Vesk::Game::Graphics2D* graphics, const Vesk::Ptr<Vesk::Game::Image>& sheet,
                        const BossScene& boss) {
    const float vx = boss.vx;
    const int32_t cell = vx < -kStill ? kLeftCell : vx > kStill ? kRightCell : kStandingCell;
    DrawCentredCell(graphics, sheet, cell, 0, kCellWidth, boss.x, boss.y);
}

void ClearToItems(BossScene& boss) {
    boss.gamePanel->ClearEnemyShots(true, true);
}

// No reward: no item and no draw.
void StandardPrologue(BossScene& boss) {
    StandardPrologue(boss, {}, RewardAt::FirstClear);
}

void StandardPrologue(BossScene& boss, const PhaseRow::Reward& reward, RewardAt at) {
    ClearToItems(boss);
    if (at == RewardAt::FirstClear) GiveReward(boss, reward);
    boss.Wait(2);
    // The second clear takes the shots that appeared during the two waited steps. Together the
    // waits make 60.
    ClearToItems(boss);
    if (at == RewardAt::SecondClear) GiveReward(boss, reward);
    boss.Wait(58);
    boss.invincible = false;
}

void EyeOpeningPrologue(BossScene& boss, float radius) {
    ClearToItems(boss);
    boss.Wait(50);
    // Nothing waits between here and the last clear, so the boss becomes vulnerable, gets its
    // circle and stops in the same step.
    boss.invincible = false;
    boss.SetShape(Vesk::MakePtr<Circle>(radius));
    boss.vx = boss.vy = 0.0f;
    ClearToItems(boss);
}

// Unlike the other openings this one leaves the boss invincible; the script that uses it has to
// lift that itself.
void MusicPrologue(BossScene& boss) {
    ClearToItems(boss);
    boss.Wait(2);
    ClearToItems(boss);
    FadeOutPlayingMusic();
    boss.Wait(58);
}

void LongPrologue(BossScene& boss) {
    ClearToItems(boss);
    boss.Wait(2);
    ClearToItems(boss);
    boss.Wait(60);
    boss.vx = boss.vy = 0.0f;
    // The boss can be hit from here, 62 steps in, while its script still holds back for 40 more.
    boss.invincible = false;
    boss.Wait(40);
}

void GiveReward(BossScene& boss, const PhaseRow::Reward& reward) {
    // The extra item comes before the point items; swapping them would change which random numbers
    // each receives.
    if (reward.item != kNoRewardItem)
        boss.gamePanel->AddItem(new Item(boss.x, boss.y, 0.0f, kRewardRise, reward.item));
    boss.DropItems(reward.points, boss.x, boss.y);
}

void MoveRandomly(BossScene& boss, const RandomMove& move) {
    const float r1 = boss.gamePanel->NextUniform();
    const float r2 = boss.gamePanel->NextUniform();
    // With the default move, draws of 0.5 and 0.5 give a target y of 120 and a reach of 90, so a
    // boss at x 300 heads for 210. From 260 it heads for 350: the move may cross the middle line.
    const float ty = move.top + move.spanY * r1;
    const float reach = move.step * (1.0f + r2);
    const float tx = boss.x <= move.middleX ? boss.x + reach : boss.x - reach;
    boss.MoveTo(tx, ty, move.frames);
}

} // namespace Qor
