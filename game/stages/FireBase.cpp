/*
 * Cuts the flame sheet into cells once, in the constructor, and joins them into one animation that
 * Draw centres on the enemy. The registry is asked only at that moment, so the sheet has to be
 * registered before the enemy is built.
 */
#include "game/stages/FireBase.h"

#include "framework/game/graphics/Graphics2D.h"
#include "framework/game/image/AnimationImage.h"
#include "framework/game/image/DivImage.h"
#include "game/app/data/ImageRegistry.h"
#include "game/stages/EnemySheets.h"

namespace Qor {

namespace {

constexpr uint32_t kCellSize = 128;
constexpr int32_t kCellsPerRow = 5;

} // namespace

FireBase::FireBase(int32_t hp, float x, float y) : Enemy(hp, Vesk::MakePtr<Circle>(30.0f), x, y) {
    Vesk::Ptr<Vesk::Game::Image> sheet = ImageRegistry::GetInstance().Find(kFlameSheetId);
    if (!sheet) return;
    Vesk::Array<Vesk::Game::AnimationImageInfo> cells =
        Vesk::MakeArray<Vesk::Game::AnimationImageInfo>(kCells);
    for (int32_t i = 0; i < kCells; ++i) {
        // Cells run row by row: i = 7 is column 2, row 1, so its corner is (256, 128).
        cells[i].image = Vesk::MakePtr<Vesk::Game::DivImage>(
            sheet, uint32_t(i % kCellsPerRow) * kCellSize, uint32_t(i / kCellsPerRow) * kCellSize,
            kCellSize, kCellSize);
        cells[i].duration = 1;
    }
    flame = Vesk::MakePtr<Vesk::Game::AnimationImage>(cells);
}

void FireBase::Draw(Vesk::Game::Graphics2D* graphics) {
    graphics->DrawCentered(flame, x, y);
}

void FireBase::OnErase() {
    EraseEnemyBase(*this);
}

} // namespace Qor
