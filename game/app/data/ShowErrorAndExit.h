// The game's fatal error box, and the flag that tells exit-time writers a fatal error is ending
// the program.
#pragma once

namespace Qor {

// Shows text in the "Error" box and ends the process with status 3, without static destructors.
// Any thread may call it; a second caller waits for the first to end the process.
[[noreturn]] void ShowErrorAndExit(const wchar_t* text);

// True from the moment the first fatal error is being shown.
bool IsExitingOnError();

} // namespace Qor
