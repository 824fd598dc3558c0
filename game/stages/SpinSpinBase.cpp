/*
 * Cuts one cell from the sheet when built and derives its rotation from the enemy's age when
 * drawn, so no angle is stored.
 */
#include "game/stages/SpinSpinBase.h"

#include "framework/game/graphics/Graphics2D.h"
#include "framework/game/image/DivImage.h"
#include "game/app/data/ImageRegistry.h"
#include "game/stages/EnemySheets.h"

namespace Qor {

SpinSpinBase::SpinSpinBase(int32_t hp, float x, float y)
    : Enemy(hp, Vesk::MakePtr<Circle>(16.0f), x, y) {
    Vesk::Ptr<Vesk::Game::Image> sheet = ImageRegistry::GetInstance().Find(kSpinSpinSheetId);
    if (sheet) body = Vesk::MakePtr<Vesk::Game::DivImage>(sheet, 64u, 0u, 32u, 32u);
}

void SpinSpinBase::Draw(Vesk::Game::Graphics2D* graphics) {
    // A full turn takes about 31 frames; without a sheet nothing is drawn.
    if (body) body->DrawRotated(graphics->GetAccepter(), x, y, float(frame) * 0.2f, 1.0f, false);
}

void SpinSpinBase::OnErase() {
    EraseEnemyBase(*this);
}

} // namespace Qor
