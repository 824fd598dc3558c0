// Ship 2: a seven-way fan from the nose and a shot from each option every 5 steps; its bomb
// lays a circle that turns enemy shots into items and powers the shots while it lasts.
#pragma once

#include <cstdint>

#include "framework/core/Ptr.h"
#include "framework/game/image/Image.h"
#include "game/engine/Player.h"

namespace Qor {

class Player3 : public Player {
public:
    Player3();
    // The base step, then a volley when the cooldown allows.
    void Update() override;
    void Bomb() override;
    void AddToHash(StateHash& hash) const override;

    Vesk::Ptr<Vesk::Game::Image> shotImage;
    Vesk::Ptr<Vesk::Game::Image> poweredShotImage;
    Vesk::Ptr<Vesk::Game::Image> subShotImage;
    Vesk::Ptr<Vesk::Game::Image> poweredSubShotImage;
    Vesk::Ptr<Vesk::Game::Image> bombImage;
    // Steps until the next volley may start.
    int32_t shotCooldown = 0;

private:
    void fire();
};

} // namespace Qor
