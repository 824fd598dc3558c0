// A magic circle under an enemy: it rides on the enemy and is erased in the step after the enemy
// is gone, shot down or left the field.
#pragma once

#include "framework/core/Ptr.h"
#include "framework/game/image/Image.h"
#include "game/engine/Effect.h"
#include "game/engine/Enemy.h"

namespace Qor {

class CircleEffect : public Effect {
public:
    // At the target's enemy, (0, 0) when the record names none.
    explicit CircleEffect(const Vesk::Ptr<EnemyInfo>& target);

    void Update() override;
    // Additive at alpha 192, centred; the context is left at blend 1 and alpha 255.
    void Draw(Vesk::Game::Graphics2D* graphics) override;

    // Empty while the sheet is not registered.
    Vesk::Ptr<Vesk::Game::Image> image;
    Vesk::Ptr<EnemyInfo> target;
};

} // namespace Qor
