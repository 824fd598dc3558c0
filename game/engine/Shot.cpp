/*
 * Runs the base step of an enemy shot first, so the off-field test and the graze reset see the
 * position and frame it leaves.
 */
#include "game/engine/Shot.h"

#include "game/engine/StateHash.h"

namespace Qor {

void Shot::Update() {
    Character::Update();
    if (offFieldRemoval && IsOffField(x, y)) Erase();
    // With regraze set, frames 8, 16, 24 and so on open the shot to another graze.
    if (regraze && frame % 8 == 0) grazed = false;
}

void Shot::AddToHash(StateHash& hash) const {
    Character::AddToHash(hash);
    hash.Add("grazed", grazed);
    hash.Add("offFieldRemoval", offFieldRemoval);
    hash.Add("uncancellable", uncancellable);
    hash.Add("regraze", regraze);
}

} // namespace Qor
