// What the play screen makes but may not include: the stage scenes, the ships, the screens it
// pushes and the live seed's clock. The start-up fills the entries; tests fill them with
// stand-ins. An empty entry gives nothing (the clock falls back to timeGetTime); the ships are
// the engine's own by default.
#pragma once

#include <cstdint>

#include "framework/core/Ptr.h"
#include "framework/game/Panel.h"

namespace Qor {

class GamePanel;
class Player;
class STGScene;
class Sprite;

// The ship object of ship 0, 1 or 2 (any other value: ship 2's), new on the TLSF heap.
Player* MakeShip(int ship);

struct PlayHooks {
    using MakeScreen = Vesk::Ptr<Vesk::Game::Panel> (*)(GamePanel& game);

    // The first scene of stage 0, 1 or 2, new from the plain heap.
    STGScene* (*makeStage)(int stage) = nullptr;
    // Tests put stand-ins in place of the ships.
    Player* (*makeShip)(int ship) = MakeShip;
    // The millisecond clock a live run takes its seed from; empty means timeGetTime.
    uint32_t (*readClock)() = nullptr;
    // Screens pushed over the play screen.
    MakeScreen makePause = nullptr;
    MakeScreen makeResult = nullptr;
    MakeScreen makeEndRoll = nullptr;
    MakeScreen makeGameOver = nullptr;
    // The title every run returns to (not at start-up).
    Vesk::Ptr<Vesk::Game::Panel> (*makeTitle)() = nullptr;
    // After every simulation step that ran, however it ended; empty in the game.
    void (*stepEnded)(GamePanel& game) = nullptr;
    // Told of every object AddEnemy, AddEffect, AddEnemyShot or AddItem listed, as it was
    // handed over; empty in the game.
    void (*objectAdded)(GamePanel& game, const Sprite& object) = nullptr;
};

extern PlayHooks playHooks;

} // namespace Qor
