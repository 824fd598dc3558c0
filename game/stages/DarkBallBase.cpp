/*
 * Gives an enemy a round hit shape and a picture looked up at each draw, and passes its kill to
 * EraseEnemyBase.
 */
#include "game/stages/DarkBallBase.h"

#include "framework/game/graphics/Graphics2D.h"
#include "game/app/data/ImageRegistry.h"
#include "game/stages/EnemySheets.h"

namespace Qor {

DarkBallBase::DarkBallBase(int32_t hp, float x, float y)
    : Enemy(hp, Vesk::MakePtr<Circle>(32.0f), x, y) {}

void DarkBallBase::Draw(Vesk::Game::Graphics2D* graphics) {
    Vesk::Ptr<Vesk::Game::Image> ball = ImageRegistry::GetInstance().Find(kDarkBallSheetId);
    if (ball) graphics->DrawCentered(ball, x, y);
}

// A subclass that overrides this must make the call itself to keep its effect.
void DarkBallBase::OnErase() {
    EraseEnemyBase(*this);
}

} // namespace Qor
