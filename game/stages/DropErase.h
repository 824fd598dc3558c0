// The erase of the stage enemies that pay out: shot down (hit points 0 or less), the vanish
// effect and a burst of items at the enemy; erased with hit points left, nothing.
#pragma once

#include <cstdint>

namespace Qor {

class Enemy;

void DropErase(Enemy& enemy, int32_t items);

} // namespace Qor
