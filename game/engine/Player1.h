// Ship 0: the main volley every 5 steps and four homing sub-shots from the options every 10;
// its bomb is a ring of eight orbs, homing on their own centre in slow mode.
#pragma once

#include <cstdint>

#include "framework/core/Ptr.h"
#include "framework/game/image/Image.h"
#include "game/engine/Player.h"

namespace Qor {

class Player1 : public Player {
public:
    Player1();
    // The base step, then the volleys the counter allows.
    void Update() override;
    void Bomb() override;
    void AddToHash(StateHash& hash) const override;

    Vesk::Ptr<Vesk::Game::Image> mainShotImage;
    Vesk::Ptr<Vesk::Game::Image> homingImage;
    // Eight 128 x 128 orb pictures.
    Vesk::Ptr<Vesk::Game::Image> bombSheet;
    // Steps to the next volley; 10 after a homing volley.
    int32_t volleyCounter = 0;

private:
    void fireHoming();
};

} // namespace Qor
