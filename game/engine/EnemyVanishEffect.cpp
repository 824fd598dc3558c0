/*
 * Binds the enemy image sheets and plays the explosion, one cell of the vanish sheet at a time.
 * RegisterEnemyImages has to run before GetVanishFrame can find its sheet; the play screen calls
 * it while being built. From then on Update advances a frame count, and Draw turns that count into
 * a picture.
 */
#include "game/engine/EnemyVanishEffect.h"

#include "framework/game/graphics/Graphics2D.h"
#include "framework/game/image/DivImage.h"
#include "game/app/data/ImageRegistry.h"
#include "game/app/data/SoundHelpers.h"
#include "game/engine/NeedleBase.h"

namespace Qor {

namespace {

// Over the items, under the player shots.
constexpr int32_t kLayer = 3;
constexpr uint32_t kFrameSize = 256;
// Five to a row, so the 30 frames of the explosion fill six rows.
constexpr int32_t kFramesPerRow = 5;
// The explosion is centred this far above the enemy.
constexpr float kRise = 64.0f;

struct EnemySheet {
    int id;
    const wchar_t* file;
};

constexpr EnemySheet kEnemySheets[] = {
    {kVanishSheetId, L"img/敵死亡.png"},
    {101, L"img/魔法陣.png"},
    {102, L"img/羽眼.png"},
    {103, L"img/眼.png"},
    {104, L"img/SpinSpin.png"},
    {105, L"img/ダークマター大.png"},
    {106, L"img/ダークマター.png"},
    {kNeedleSheetId, L"img/とげとげ.png"},
    {108, L"img/炎.png"},
};

} // namespace

void RegisterEnemyImages() {
    ImageRegistry& registry = ImageRegistry::GetInstance();
    for (const EnemySheet& sheet : kEnemySheets)
        registry.Register(sheet.id, sheet.file);
}

Vesk::Ptr<Vesk::Game::Image> GetVanishFrame(int32_t n) {
    Vesk::Ptr<Vesk::Game::Image> sheet = ImageRegistry::GetInstance().Find(kVanishSheetId);
    if (!sheet) return {};
    // The remainder picks the column and the quotient the row: frame 7 is column 2, row 1, cut at
    // x 512, y 256.
    return Vesk::MakePtr<Vesk::Game::DivImage>(sheet, uint32_t(n % kFramesPerRow) * kFrameSize,
                                               uint32_t(n / kFramesPerRow) * kFrameSize, kFrameSize,
                                               kFrameSize);
}

EnemyVanishEffect::EnemyVanishEffect(float x, float y) : Effect(x, y, kLayer) {
    PlaySound(L"sound/vanish.wav");
}

void EnemyVanishEffect::Update() {
    Effect::Update();
    ++vanishFrame;
    // The frames shown count from 0 to 29; the thirtieth update brings the count to 30 and erases
    // the effect.
    if (vanishFrame >= kFrames) Erase();
}

void EnemyVanishEffect::Draw(Vesk::Game::Graphics2D* graphics) {
    graphics->blend = Vesk::Game::kBlendAdditive;
    graphics->DrawCentered(GetVanishFrame(vanishFrame), x, y - kRise);
    // The blend mode stays set on the graphics object, so it goes back to alpha for whatever is
    // drawn next.
    graphics->blend = Vesk::Game::kBlendAlpha;
}

void EnemyVanishEffect::AddToHash(StateHash& hash) const {
    Effect::AddToHash(hash);
    hash.Add("vanish frame", vanishFrame);
}

} // namespace Qor
