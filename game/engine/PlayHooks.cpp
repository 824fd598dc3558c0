#include "game/engine/PlayHooks.h"

namespace Qor {

PlayHooks playHooks;

} // namespace Qor
