#include "game/engine/PShot.h"

namespace Qor {

void PShot::Update() {
    Character::Update();
    if (removeOffField && IsOffField(x, y)) Erase();
}

} // namespace Qor
