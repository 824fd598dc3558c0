// The process-wide error callback and the report of the system's last error through it.
#pragma once

namespace Vesk {

using ErrorCallbackFunction = void (*)(const wchar_t* message);

// Ends the program at once, ignoring the text.
void DefaultErrorCallback(const wchar_t* message);

// Set once by each program's start-up; may be called from any thread.
extern ErrorCallbackFunction ErrorCallback;

// Hands the system's text for the calling thread's last error to ErrorCallback.
void ReportLastError();

} // namespace Vesk
