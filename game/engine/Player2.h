// Ship 1: the main volley every 5 steps and a laser from each option while firing; its bomb is
// six triangles thrown outward, or one large rising triangle in slow mode.
#pragma once

#include <cstdint>

#include "framework/core/Ptr.h"
#include "framework/game/image/Image.h"
#include "game/engine/Player.h"

namespace Qor {

class LaserPShot;

class Player2 : public Player {
public:
    // Adds both lasers to the player shots, right first.
    Player2();
    // The base step, the volley, then the lasers' switch and anchors for this step.
    void Update() override;
    void Bomb() override;
    void AddToHash(StateHash& hash) const override;

    Vesk::Ptr<Vesk::Game::Image> mainShotImage;
    Vesk::Ptr<Vesk::Game::Image> bombImage;
    // Owned by the player-shot list, which never drops them before the ship.
    LaserPShot* rightLaser;
    LaserPShot* leftLaser;
    int32_t volleyCounter = 0;
};

} // namespace Qor
