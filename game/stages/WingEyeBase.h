// The winged eye most stage enemies are built on: a radius-30 circle, two pairs of flapping
// wings and an eye that looks at the player.
#pragma once

#include <cstdint>

#include "framework/core/Ptr.h"
#include "framework/game/image/Image.h"
#include "game/engine/Angle.h"
#include "game/engine/Enemy.h"

namespace Qor {

class WingEyeBase : public Enemy {
public:
    // One flap, in wing-phase units.
    static constexpr int32_t kFlapLength = 36;

    // Draws the start phase from the run's generator.
    WingEyeBase(int32_t hp, float x, float y);

    // The enemy's movement, then the flap.
    void Update() override;
    // Turns the eye to the player first when lookAtPlayer is set (drawing state).
    void Draw(Vesk::Game::Graphics2D* graphics) override;
    void OnErase() override;
    void AddToHash(StateHash& hash) const override;

    // Advances by 2 a step (1 with slowFlap) and wraps at kFlapLength; a negative phase stays.
    int32_t wingPhase;
    // The eye's heading; the draw rewrites it while lookAtPlayer is set.
    Angle lookDirection;
    bool slowFlap = false;
    bool lookAtPlayer = true;
    // Empty while the sheet is not registered.
    Vesk::Ptr<Vesk::Game::Image> upperWing;
    Vesk::Ptr<Vesk::Game::Image> lowerWing;
    Vesk::Ptr<Vesk::Game::Image> eye;

private:
    void drawWings(Vesk::Game::VertexAccepter* accepter);
};

} // namespace Qor
