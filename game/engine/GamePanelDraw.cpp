// The play screen's drawing: the scene's scenery in the field, the field's sprites in their layer
// order, the HUD around the field and effect layer 7 over everything.
#include <algorithm>

#include "framework/game/Frame.h"
#include "framework/game/graphics/Graphics2D.h"
#include "framework/game/graphics/Graphics3D.h"
#include "framework/game/image/DivImage.h"
#include "framework/game/image/PluralImage.h"
#include "game/app/data/ImageRegistry.h"
#include "game/engine/BossScene.h"
#include "game/engine/Bomb.h"
#include "game/engine/GamePanel.h"
#include "game/engine/Item.h"
#include "game/engine/PShot.h"
#include "game/engine/Player.h"
#include "game/engine/STGScene.h"
#include "game/engine/Shot.h"

namespace Qor {

namespace {

// The play field, the clip rectangle of its sprites and 3D scenery.
constexpr int32_t kFieldX = 14, kFieldY = 11, kFieldWidth = 512, kFieldHeight = 576;
constexpr int32_t kTopEffectLayer = 7;

// Cells of the digit sheet: 1..6 in row 0, then 7, 8, 9, 0 and the group mark in row 1.
constexpr uint32_t kDigitWidth = 13, kDigitHeight = 21, kSeparatorWidth = 6;
constexpr uint32_t kSeparatorX = 52, kSeparatorY = 21;
// A group mark widens the number by 5 and sits 7 left of the digit after it.
constexpr uint32_t kSeparatorGap = 5, kSeparatorLead = 7;

// One number of the HUD. The member pointer lets a single loop read each counter from the play
// screen; right is the edge where the last digit ends, so a longer number grows to the left.
struct NumberRow {
    int32_t GamePanel::*value;
    bool separators;
    float right, y;
};
constexpr NumberRow kNumberRows[] = {
    {.value = &GamePanel::hiScore, .separators = true, .right = 780.0f, .y = 80.0f},
    {.value = &GamePanel::score, .separators = true, .right = 780.0f, .y = 108.0f},
    {.value = &GamePanel::itemsCollected, .separators = false, .right = 730.0f, .y = 220.0f},
    {.value = &GamePanel::grazeCount, .separators = false, .right = 730.0f, .y = 248.0f},
    {.value = &GamePanel::pointItemValue, .separators = true, .right = 730.0f, .y = 277.0f},
};

constexpr float kMarkerX = 623.0f, kMarkerPitch = 21.0f, kLifeY = 164.0f, kBombY = 192.0f;
constexpr int32_t kGaugeFull = 1500, kGaugeLeft = 32, kGaugeLength = 60;

template <class T> void drawList(const ObjectList<T>& list, Vesk::Game::Graphics2D* graphics) {
    for (T* object : list)
        object->Draw(graphics);
}

void drawImage(const Vesk::Ptr<Vesk::Game::Image>& image, Vesk::Game::VertexAccepter* accepter,
               float x, float y) {
    if (image) image->Draw(accepter, x, y, false);
}

void drawMarkers(const Vesk::Ptr<Vesk::Game::Image>& image, Vesk::Game::VertexAccepter* accepter,
                 int32_t count, float y) {
    for (int32_t i = 0; i < count; ++i)
        drawImage(image, accepter, kMarkerX + kMarkerPitch * float(i), y);
}

// A value below 10 counts as one digit, so zero still shows a 0. 1234 is divided down to 123, 12
// and 1, which gives 4.
int32_t digitCount(int32_t value) {
    int32_t n = 1;
    for (; value >= 10; value /= 10)
        ++n;
    return n;
}

} // namespace

void GamePanel::Draw3D(Vesk::Game::Graphics3D* graphics) {
    graphics->SetViewport(kFieldX, kFieldY, kFieldWidth, kFieldHeight);
    if (scene) scene->DrawBackground(graphics);
    const Vesk::Game::Frame* frame = Vesk::Game::Frame::GetInstance();
    graphics->SetViewport(0, 0, frame->logicalWidth, frame->logicalHeight);
}

void GamePanel::Draw2D(Vesk::Game::Graphics2D* graphics) {
    graphics->SetViewport(kFieldX, kFieldY, kFieldWidth, kFieldHeight);
    drawField(graphics);
    const Vesk::Game::Frame* frame = Vesk::Game::Frame::GetInstance();
    // The field ends at x 14 + 512 = 526 and the HUD's numbers and markers lie beyond it, so the
    // viewport must be widened before drawHud. Layer 7 comes after that and is not clipped to the
    // field either.
    graphics->SetViewport(0, 0, frame->logicalWidth, frame->logicalHeight);
    drawHud(graphics);
    drawList(effectLayers[kTopEffectLayer], graphics);
}

// Layer 6 has no place here: it is never drawn.
void GamePanel::drawField(Vesk::Game::Graphics2D* graphics) {
    // Later calls paint over earlier ones. The scene's overlay therefore lies beneath the field's
    // sprites, and enemy shots come after the player and the items so that these cannot hide them.
    if (scene) scene->DrawOverlay(graphics);
    drawList(effectLayers[0], graphics);
    drawList(enemies, graphics);
    if (boss) boss->DrawBoss(graphics);
    drawList(effectLayers[1], graphics);
    if (player) player->Draw(graphics);
    drawList(effectLayers[2], graphics);
    drawList(items, graphics);
    drawList(effectLayers[3], graphics);
    drawList(playerShots, graphics);
    drawList(effectLayers[4], graphics);
    drawList(enemyShots, graphics);
    drawList(bombs, graphics);
    drawList(effectLayers[5], graphics);
}

void GamePanel::drawHud(Vesk::Game::Graphics2D* graphics) {
    Vesk::Game::VertexAccepter* accepter = graphics->GetAccepter();
    drawImage(frameImage, accepter, 0.0f, 0.0f);
    if (frameLetterImage) {
        frameLetterImage->DrawPart(accepter, 0, 0, 150, 172, 526.0f, 70.0f, false);
        // The second piece continues where the first ends, at 70 + 172 = 242; rows 172 to 199 of
        // the image are skipped.
        frameLetterImage->DrawPart(accepter, 0, 200, 150, 56, 526.0f, 242.0f, false);
    }
    for (const NumberRow& row : kNumberRows) {
        // The image is built anew on every draw and is null without the digit sheet. Its width
        // sets the start: 1234567 with marks is 7 * 13 + 2 * 5 = 101 wide, so for the right edge
        // 780 it starts at x 679.
        Vesk::Ptr<Vesk::Game::Image> number = MakeNumberImage(this->*row.value, row.separators);
        if (number) number->Draw(accepter, row.right - float(number->GetWidth()), row.y, false);
    }
    if (const Vesk::Ptr<Vesk::Game::Image>& labels = ImageRegistry::GetInstance().characterSet) {
        graphics->blend = Vesk::Game::kBlendAdditive;
        // Each difficulty has its own strip, 45 high, counted from 547: difficulty 2 reads from
        // 637. The blend goes back to alpha afterwards because the rest of the HUD draws through
        // the same graphics.
        labels->DrawPart(accepter, 455, 547 + 45 * difficulty, 190, 45, 580.0f, 20.0f, false);
        graphics->blend = Vesk::Game::kBlendAlpha;
    }
    if (player) {
        drawMarkers(lifeMarkerImage, accepter, player->lives, kLifeY);
        drawMarkers(bombMarkerImage, accepter, player->bombs, kBombY);
    }
    drawImage(gaugeFrameImage, accepter, 30.0f, 570.0f);
    // Whole pixels: the bar grows by one every 25 points.
    const int32_t gauge = std::clamp(dreamGauge, 0, kGaugeFull);
    // Multiplying first keeps the integer division from giving 0 until the gauge is full. 1490
    // gives 32 + 59 = 91, so the bar reaches 92 only at 1500.
    const int32_t right = kGaugeLeft + kGaugeLength * gauge / kGaugeFull;
    if (gaugeBarImage)
        gaugeBarImage->DrawStretched(accepter, float(kGaugeLeft), 572.0f, float(right), 576.0f);
}

// Digits from the right: each 13 to the left of the one before, and past every third digit with
// more to its left a group mark 7 left of it, which moves the rest 5 further left.
Vesk::Ptr<Vesk::Game::Image> GamePanel::MakeNumberImage(int32_t value, bool separators) {
    if (!frameDigitImage) return {};
    value = std::max(value, 0);
    const int32_t n = digitCount(value);
    // A mark is needed only where another digit stands left of a group of three: 999 gives 0, 1000
    // gives 1 and 1000000 gives 2.
    const int32_t k = separators ? (n - 1) / 3 : 0;
    Vesk::Array<Vesk::Game::PluralImageInfo> members =
        Vesk::MakeArray<Vesk::Game::PluralImageInfo>(uint32_t(n + k));
    if (!members) return {};
    // x is the left edge of the rightmost digit. For 1234 with marks it starts at 39 + 5 = 44; the
    // digits 4, 3, 2 and 1 land at 44, 31, 18 and 0, and the mark at 11.
    uint32_t x = kDigitWidth * uint32_t(n - 1) + kSeparatorGap * uint32_t(k);
    uint32_t member = 0;
    for (int32_t i = 0; i < n; ++i, value /= 10) {
        if (separators && i > 0 && i % 3 == 0) {
            members[member].image = Vesk::MakePtr<Vesk::Game::DivImage>(
                frameDigitImage, kSeparatorX, kSeparatorY, kSeparatorWidth, kDigitHeight);
            members[member++].x = x + kDigitWidth - kSeparatorLead;
            x -= kSeparatorGap;
        }
        const uint32_t digit = uint32_t(value % 10);
        const uint32_t row = digit == 0 || digit > 6 ? 1 : 0;
        // The sheet's order puts 1 at place 0 and 0 at place 9, six places to a row: 7 gives place
        // 6, column 0, and 0 gives place 9, column 3.
        const uint32_t column = (digit + 9) % 10 % 6;
        members[member].image = Vesk::MakePtr<Vesk::Game::DivImage>(
            frameDigitImage, kDigitWidth * column, kDigitHeight * row, kDigitWidth, kDigitHeight);
        members[member++].x = x;
        // x is unsigned and already 0 at the leftmost digit, so one more step would wrap round.
        if (i + 1 < n) x -= kDigitWidth;
    }
    return Vesk::MakePtr<Vesk::Game::PluralImage>(
        members, kDigitWidth * uint32_t(n) + kSeparatorGap * uint32_t(k), kDigitHeight);
}

} // namespace Qor
