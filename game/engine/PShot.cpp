/*
 * Moves a player shot, then tests its new position, so one that crosses the edge goes that same
 * step.
 */
#include "game/engine/PShot.h"

#include "game/engine/StateHash.h"

namespace Qor {

void PShot::Update() {
    Character::Update();
    if (removeOffField && IsOffField(x, y)) Erase();
}

void PShot::AddToHash(StateHash& hash) const {
    Character::AddToHash(hash);
    hash.Add("removeOffField", removeOffField);
    hash.Add("piercing", piercing);
    hash.Add("power", power);
}

} // namespace Qor
