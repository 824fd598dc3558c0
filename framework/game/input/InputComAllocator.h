// Where the counter blocks of the DirectInput interface and its devices come from.
#pragma once

#include <dinput.h>

#include "framework/core/CounterObj.h"
#include "framework/core/PoolStaticAllocator.h"

namespace Vesk::Game {

// The smallest pool that holds a COM counter block.
using InputComAllocator = PoolStaticAllocator<24>;
static_assert(sizeof(ComCounter<IDirectInputDevice8W, 0, InputComAllocator>) <=
              InputComAllocator::kCapacity);

} // namespace Vesk::Game
