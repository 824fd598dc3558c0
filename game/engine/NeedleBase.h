// The spiky enemy body: a radius-16 circle, a spinning cell of sheet 107, and the vanish effect
// left by a kill through damage (the erase the other enemy bases share).
#pragma once

#include "framework/core/Ptr.h"
#include "framework/game/image/Image.h"
#include "game/engine/Enemy.h"

namespace Qor {

// The image registry's id of the spiky sheet: 32x32 cells, three per row.
constexpr int kNeedleSheetId = 107;

// The erase every enemy base shares: a vanish effect at the enemy when damage killed it (hp 0);
// the record is left to the destructor.
void EraseEnemyBase(Enemy& enemy);

class NeedleBase : public Enemy {
public:
    NeedleBase(int32_t hp, int32_t cell, float x, float y);

    // Spins by 0.05 radians per step.
    void Draw(Vesk::Game::Graphics2D* graphics) override;
    // EraseEnemyBase.
    void OnErase() override;

    // Empty while the sheet is not registered: the enemy is then invisible.
    Vesk::Ptr<Vesk::Game::Image> image;
};

} // namespace Qor
