#include "game/engine/Shot.h"

namespace Qor {

void Shot::Update() {
    Character::Update();
    if (offFieldRemoval && IsOffField(x, y)) Erase();
    if (regraze && frame % 8 == 0) grazed = false;
}

} // namespace Qor
