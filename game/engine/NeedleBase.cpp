/*
 * Builds the spinning body of an enemy and leaves a vanish effect when damage kills it. The
 * constructor cuts one cell out of the registered sheet, and Draw turns that cell by the frame
 * count.
 */
#include "game/engine/NeedleBase.h"

#include "framework/game/graphics/Graphics2D.h"
#include "framework/game/image/DivImage.h"
#include "game/app/data/ImageRegistry.h"
#include "game/engine/EnemyVanishEffect.h"
#include "game/engine/GamePanel.h"

namespace Qor {

namespace {

constexpr uint32_t kCellSize = 32;
constexpr int32_t kCellsPerRow = 3;
constexpr float kRadius = 16.0f;

} // namespace

NeedleBase::NeedleBase(int32_t hp, int32_t cell, float x, float y)
    : Enemy(hp, Vesk::MakePtr<Circle>(kRadius), x, y) {
    Vesk::Ptr<Vesk::Game::Image> sheet = ImageRegistry::GetInstance().Find(kNeedleSheetId);
    if (!sheet) return;
    // Cells count left to right, then down: cell 4 gives column 4 % 3 = 1 and row 4 / 3 = 1, so
    // the cut starts at (32, 32).
    image = Vesk::MakePtr<Vesk::Game::DivImage>(sheet, uint32_t(cell % kCellsPerRow) * kCellSize,
                                                uint32_t(cell / kCellsPerRow) * kCellSize,
                                                kCellSize, kCellSize);
}

void NeedleBase::Draw(Vesk::Game::Graphics2D* graphics) {
    if (!image) return;
    image->DrawRotated(graphics->GetAccepter(), x, y, float(frame) * 0.05f, 1.0f, false);
}

void EraseEnemyBase(Enemy& enemy) {
    // An enemy erased with hp left goes without the effect.
    if (enemy.hp <= 0) enemy.gamePanel->AddEffect(new EnemyVanishEffect(enemy.x, enemy.y));
}

void NeedleBase::OnErase() {
    EraseEnemyBase(*this);
}

} // namespace Qor
