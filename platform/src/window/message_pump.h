// The pump that turns SDL's events into window messages; window creation installs it.
#pragma once

namespace window {

// Lets the main thread's queue calls fill the queue from SDL's events.
void InstallPump();

} // namespace window
