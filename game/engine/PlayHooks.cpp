/*
 * Holds the shared hook table, which starts with MakeShip as its ship maker and nothing else.
 */
#include "game/engine/PlayHooks.h"

#include "game/engine/Player1.h"
#include "game/engine/Player2.h"
#include "game/engine/Player3.h"

namespace Qor {

Player* MakeShip(int ship) {
    if (ship == 0) return new Player1;
    if (ship == 1) return new Player2;
    return new Player3;
}

PlayHooks playHooks;

} // namespace Qor
