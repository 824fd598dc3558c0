/*
 * Gives the final boss's phases their shared images, drawing and moves. The first phase loads all
 * three images, while a later one takes over the sheet and the first circle and loads only the
 * second circle again. The move helpers draw from the panel's random sequence and pass the target
 * to MoveTo, so the number and order of their draws decide what later draws return.
 */
#include "game/bosses/boss3/Boss3Base.h"

#include "framework/game/image/FileImage.h"
#include "game/bosses/boss3/DrawBoss3Background.h"
#include "game/engine/GamePanel.h"
#include "game/engine/Player.h"
#include "game/engine/SimpleShot.h"
#include "game/engine/Sprite.h"

namespace Qor {

namespace {

constexpr wchar_t kSheet[] = L"img/ラスボス.png";
constexpr wchar_t kCircle1[] = L"img/魔方陣背景.png";
constexpr wchar_t kCircle2[] = L"img/魔方陣背景2.png";

constexpr int32_t kCellWidth = 128;
constexpr int32_t kCellHeight = 64;
constexpr float kStill = 0.001f;
// The idle cell's row by the quarter of the 32-frame cycle.
constexpr int32_t kIdleRows[] = {0, 1, 2, 3, 3, 2, 1, 0};
constexpr int32_t kIdleColumnX = 128;
constexpr int32_t kRightCellY = 128;

// Steps of the move over the player, and of the move to a random x.
constexpr int32_t kOverPlayerFrames = 90;
constexpr int32_t kRandomFrames = 80;

} // namespace

void DrawBoss3Sprite(Vesk::Game::Graphics2D* graphics, const Vesk::Ptr<Vesk::Game::Image>& sheet,
                     float x, float y, float vx, int32_t f) {
    // The idle cell depends on f alone: f = 45 gives 45 % 32 = 13, then 13 / 4 = 3, so row 3 at
    // sheet y 192.
    if (vx < -kStill)
        DrawCentredCell(graphics, sheet, 0, 0, kCellWidth, x, y);
    else if (vx > kStill)
        DrawCentredCell(graphics, sheet, 0, kRightCellY, kCellWidth, x, y);
    else
        DrawCentredCell(graphics, sheet, kIdleColumnX, kCellHeight * kIdleRows[(f % 32) / 4],
                        kCellWidth, x, y);
}

void SetVelocity(Sprite& object, Angle& heading, float speed) {
    object.vx = speed * heading.GetCos();
    object.vy = speed * heading.GetSin();
}

float WideRandomX(float r) {
    return float((0.1 + 0.8 * double(r)) * 512.0 + 14.0);
}

void MoveAlternately(BossScene& boss, bool& toRandom, float (*randomX)(float r)) {
    // Drawn before the branch, so either kind of move uses up exactly one number.
    const float r = boss.gamePanel->NextUniform();
    if (toRandom)
        boss.MoveTo(randomX(r), boss.y, kRandomFrames);
    else
        boss.MoveTo(boss.gamePanel->player->x + 30.0f - 30.0f * r, boss.y, kOverPlayerFrames);
    toRandom = !toRandom;
}

void SwingAcross(BossScene& boss) {
    const float r1 = boss.gamePanel->NextUniform();
    const float r2 = boss.gamePanel->NextUniform();
    const float dx = 70.0f + 60.0f * r1;
    const float dy = 30.0f * r2;
    // From (200, 100) with draws 0.5 and 1 the target is (300, 130), so the height can overshoot
    // 110. At exactly 270 the boss goes left, at exactly 110 up.
    boss.MoveTo(boss.x < 270.0f ? boss.x + dx : boss.x - dx,
                boss.y < 110.0f ? boss.y + dy : boss.y - dy, 80);
}

Boss3Base::Boss3Base(const PhaseRow& row)
    : BossScene(row.hp, PhaseShape(row), row.start->x, row.start->y) {
    sheet = Vesk::MakePtr<Vesk::Game::FileImage>(kSheet);
    circle1 = Vesk::MakePtr<Vesk::Game::FileImage>(kCircle1);
    circle2 = Vesk::MakePtr<Vesk::Game::FileImage>(kCircle2);
}

Boss3Base::Boss3Base(const PhaseRow& row, float x, float y, ImagePtr sheet, ImagePtr circle1)
    : BossScene(row.hp, PhaseShape(row), x, y), circle1(std::move(circle1)),
      sheet(std::move(sheet)) {
    // In this body sheet and circle1 name the moved-from parameters, not the members.
    circle2 = Vesk::MakePtr<Vesk::Game::FileImage>(kCircle2);
    EnterPhase(*this, row);
}

void Boss3Base::DrawBackground(Vesk::Game::Graphics3D* graphics) {
    // The panel's frame count runs on across phases, so the circles do not start over with each
    // one.
    DrawBoss3Background(graphics, circle1, circle2, gamePanel->frame);
}

void Boss3Base::DrawBoss(Vesk::Game::Graphics2D* graphics) {
    DrawBoss3Sprite(graphics, sheet, x, y, vx, frame);
}

} // namespace Qor
