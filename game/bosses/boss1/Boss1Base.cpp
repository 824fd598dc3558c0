/*
 * Draws the boss from cells cut out of one sheet: the body first, then the eyes listed in a table.
 * A single number, opened, decides whether eyes are drawn, how wide their cells are and whether
 * the pupils follow the player. The whites and the pupils are drawn in two separate passes over
 * the table, so no white can cover a pupil.
 */
#include "game/bosses/boss1/Boss1Base.h"

#include "framework/game/graphics/Graphics2D.h"
#include "framework/game/image/DivImage.h"
#include "framework/game/image/ExtendImage.h"
#include "game/engine/Angle.h"
#include "game/engine/GamePanel.h"
#include "game/engine/Player.h"

namespace Qor {

namespace {

// A rectangle of the boss sheet, in pixels.
struct Cell {
    uint32_t x, y, width, height;
};

constexpr Cell kBody = {.x = 16, .y = 16, .width = 64, .height = 64};
constexpr Cell kBigEye = {.x = 16, .y = 96, .width = 16, .height = 32};
constexpr Cell kBigEye2 = {.x = 32, .y = 96, .width = 16, .height = 32};
constexpr Cell kBigPupil = {.x = 0, .y = 96, .width = 16, .height = 16};
constexpr Cell kSmallEye = {.x = 48, .y = 96, .width = 8, .height = 16};
constexpr Cell kSmallEye2 = {.x = 48, .y = 112, .width = 8, .height = 16};
constexpr Cell kSmallPupil = {.x = 56, .y = 96, .width = 8, .height = 8};

struct Eye {
    Cell white;
    Cell pupil;
    // From the boss's centre.
    float x, y;
    // Turns the white and its pupil alike; a value past a full turn is the same direction, 480
    // being 120.
    float degrees;
    // How far the pupil moves toward the player.
    float look;
};

constexpr Eye kEyes[] = {
    {.white = kBigEye, .pupil = kBigPupil, .x = -12, .y = -16, .degrees = 60, .look = 2.5f},
    {.white = kBigEye2, .pupil = kBigPupil, .x = 10, .y = -10, .degrees = 22.5f, .look = 2.5f},
    {.white = kBigEye, .pupil = kBigPupil, .x = -2, .y = 15, .degrees = -9, .look = 2.5f},
    {.white = kSmallEye2, .pupil = kSmallPupil, .x = -20, .y = 3, .degrees = 324, .look = 1.5f},
    {.white = kSmallEye, .pupil = kSmallPupil, .x = 18, .y = 5, .degrees = 480, .look = 1.5f},
    {.white = kSmallEye2, .pupil = kSmallPupil, .x = 15, .y = 19, .degrees = 45, .look = 1.5f},
};

// The cell, narrowed to opened / kOpeningSteps of its width while the eyes open; made for this
// draw only.
Vesk::Ptr<Vesk::Game::Image> eyeCell(const Vesk::Ptr<Vesk::Game::Image>& sheet, const Cell& cell,
                                     int32_t opened) {
    // The cell is cut at full width first and only squeezed afterwards, so a half-open eye shows
    // its whole picture made narrow, not a part of it.
    auto image =
        Vesk::MakePtr<Vesk::Game::DivImage>(sheet, cell.x, cell.y, cell.width, cell.height);
    if (opened >= Boss1Base::kOpeningSteps) return image;
    // Multiplied before dividing, as whole numbers: a 16-pixel cell at opened 5 is 80 / 20 = 4
    // wide. The first steps round down to 0, for an 8-pixel cell up to opened 2. The cast needs
    // opened not to be negative, which drawSprite ensures by returning early.
    const uint32_t width = uint32_t(opened) * cell.width / uint32_t(Boss1Base::kOpeningSteps);
    return Vesk::MakePtr<Vesk::Game::ExtendImage>(image, width, cell.height);
}

void drawEye(Vesk::Game::VertexAccepter* accepter, const Vesk::Ptr<Vesk::Game::Image>& image,
             const Eye& eye, float x, float y) {
    image->DrawRotated(accepter, x, y, Angle(eye.degrees).GetRadians(), 1.0f, false);
}

} // namespace

Boss1Base::Boss1Base(const PhaseRow& row) : Stage1BossBase(row, L"img/1ボス.png") {}

void Boss1Base::DrawBoss(Vesk::Game::Graphics2D* graphics) {
    // A phase that does not override this has its eyes fully open from its first draw.
    drawSprite(graphics, kOpeningSteps);
}

void Boss1Base::drawSprite(Vesk::Game::Graphics2D* graphics, int32_t opened) {
    if (!sheet) return;
    Vesk::Game::VertexAccepter* accepter = graphics->GetAccepter();
    // Half of the 64-pixel cell is taken off, so (x, y) is the body's centre, which the eye
    // offsets count from.
    sheet->DrawPart(accepter, kBody.x, kBody.y, kBody.width, kBody.height, x - 32.0f, y - 32.0f,
                    false);
    if (opened <= 0) return;
    for (const Eye& eye : kEyes)
        drawEye(accepter, eyeCell(sheet, eye.white, opened), eye, x + eye.x, y + eye.y);
    // Both stay 0 while the eyes open or when there is no player, which leaves each pupil in the
    // middle of its eye.
    float c = 0.0f;
    float s = 0.0f;
    if (opened >= kOpeningSteps && gamePanel->player) {
        Angle look = AimAtPlayer(*this);
        c = look.GetCos();
        s = look.GetSin();
    }
    // With the player straight below, c is 0 and s is 1, so the first eye's pupil sits at y - 16 +
    // 2.5 = y - 13.5.
    for (const Eye& eye : kEyes)
        drawEye(accepter, eyeCell(sheet, eye.pupil, opened), eye, x + eye.x + eye.look * c,
                y + eye.y + eye.look * s);
}

} // namespace Qor
