// The single-instance check of the game's start-up.
#pragma once

namespace Qor {

// True when this start must be refused: another copy of this executable (same path) that started
// earlier runs and does not end within 5000 ms, or two or more such copies run. May block for up
// to 5000 ms.
bool IsAnotherInstanceRunning();

} // namespace Qor
