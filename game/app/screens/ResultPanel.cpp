/*
 * Shows a cleared stage's figures and pays its clear bonus into the score in steps. The
 * constructor fixes the bonus, Update moves shares of it to the run's score and later closes the
 * panel, and Draw2D shows whatever is still unpaid. The number images are built anew on each draw.
 */
#include "game/app/screens/ResultPanel.h"

#include <algorithm>

#include "framework/game/graphics/Graphics2D.h"
#include "framework/game/image/DivImage.h"
#include "framework/game/image/FileImage.h"
#include "framework/game/image/FillImage.h"
#include "framework/game/image/PluralImage.h"
#include "game/app/data/SoundHelpers.h"
#include "game/engine/GamePanel.h"

namespace Qor {

namespace {

constexpr wchar_t kDigitsName[] = L"img/リザルト数字.png";
// Cells of the digits sheet, which reads 1 2 ... 9 0 from x 1.
constexpr uint32_t kDigitWidth = 11, kDigitHeight = 32, kFirstDigitX = 1;
constexpr float kFieldX = 14.0f, kFieldY = 11.0f;
constexpr float kNumbersRight = 426.0f;
constexpr int32_t kFadeInFrames = 30;

int32_t truncateToScore(float value) {
    // The negated test also turns NaN into 0. The upper bound is 2^31 because INT32_MAX has no
    // exact float, and casting a value outside the int32 range would be undefined.
    if (!(value > 0.0f)) return 0;
    if (value >= 2147483648.0f) return INT32_MAX;
    return int32_t(value);
}

} // namespace

// Base and graze part in 64 bits; the multiply in single precision.
int32_t StageClearBonus(const GamePanel& game) {
    // Stage 0 with 30 items gives (2 * 5000 + 30) * 1000 = 10,030,000.
    const int64_t base = ((int64_t(game.stage) + 2) * 5000 + game.itemsCollected) * 1000;
    // Dividing last loses less than one point: 125 * 3 / 50 is 7, while 125 / 50 * 3 would be 6.
    const int64_t grazePart = int64_t(game.pointItemValue) * game.grazeCount / 50;
    const float rate = 1.0f + 0.5f * float(game.difficulty);
    return truncateToScore(float(base + grazePart) * rate);
}

Vesk::Ptr<Vesk::Game::Image> MakeResultNumberImage(int n) {
    const uint32_t value = n > 0 ? uint32_t(n) : 0u;
    uint32_t count = 1;
    uint32_t divisor = 1;
    // Dividing the value instead of multiplying the divisor past it avoids overflow: 2,147,483,647
    // stops at divisor 1,000,000,000 with count 10.
    while (value / divisor >= 10) {
        divisor *= 10;
        ++count;
    }
    Vesk::Ptr<Vesk::Game::Image> sheet = Vesk::MakePtr<Vesk::Game::FileImage>(kDigitsName);
    Vesk::Array<Vesk::Game::PluralImageInfo> cells =
        Vesk::MakeArray<Vesk::Game::PluralImageInfo>(count);
    for (uint32_t i = 0; i < count; ++i, divisor /= 10) {
        const uint32_t digit = value / divisor % 10;
        // (digit + 9) % 10 puts 1 in cell 0 and 0 in cell 9; digit 3 is cell 2, at x 23.
        cells[i].image = Vesk::MakePtr<Vesk::Game::DivImage>(
            sheet, (digit + 9) % 10 * kDigitWidth + kFirstDigitX, 0u, kDigitWidth, kDigitHeight);
        cells[i].x = kDigitWidth * i;
    }
    return Vesk::MakePtr<Vesk::Game::PluralImage>(cells, kDigitWidth * count, kDigitHeight);
}

ResultPanel::ResultPanel(GamePanel* game)
    : game(game),
      dimmer(Vesk::MakePtr<Vesk::Game::FillImage>(512u, 576u, D3DCOLOR_ARGB(196, 64, 128, 128))),
      sheet(Vesk::MakePtr<Vesk::Game::FileImage>(L"img/リザルト.png")),
      digits(Vesk::MakePtr<Vesk::Game::FileImage>(kDigitsName)), bonus(StageClearBonus(*game)) {
    FadeOutPlayingMusic();
}

// The step grows as the frames left shrink: the whole rest goes in at kCountTo - 1.
void ResultPanel::Update() {
    ++counter;
    if (counter == kCloseAt) {
        closed = 1;
        return;
    }
    if (counter < kCountFrom || counter >= kCountTo) return;
    // The range check above keeps the divisor between 40 and 1. A bonus of 100 pays 100 / 40 = 2
    // at counter 140 and leaves 98.
    const int32_t step = bonus / (kCountTo - counter);
    game->AddScore(step);
    bonus -= step;
}

void ResultPanel::Draw2D(Vesk::Game::Graphics2D* graphics) {
    Vesk::Game::VertexAccepter* accepter = graphics->GetAccepter();
    dimmer->Draw(accepter, kFieldX, kFieldY, false);
    // Set after the dimmer is drawn, so only the sheet and the numbers fade in; counter 15 gives
    // alpha 127.
    graphics->SetAlpha(std::clamp(counter * 255 / kFadeInFrames, 0, 255));
    sheet->Draw(accepter, kFieldX, kFieldY, false);
    const struct {
        int32_t value;
        float top;
    } numbers[] = {
        {game->itemsCollected, 160.0f}, {game->pointItemValue, 190.0f}, {game->grazeCount, 215.0f},
        {game->difficulty + 1, 242.0f}, {game->stage + 1, 272.0f},      {bonus, 325.0f},
    };
    for (const auto& number : numbers) {
        Vesk::Ptr<Vesk::Game::Image> image = MakeResultNumberImage(number.value);
        // Right-aligned: three digits are 33 pixels wide and start at x 393.
        image->Draw(accepter, kNumbersRight - float(image->GetWidth()), number.top, false);
    }
    graphics->SetAlpha(255);
}

} // namespace Qor
