// A stand-in for a running copy of the game: "hold" runs until its standard input closes,
// "check" exits with 1 when the single-instance check refuses this start, else 0, and "start"
// waits for a first byte on its input (so that copies check at one instant), checks, then holds
// when it was not refused.
#include <string_view>
#include <unistd.h>

#include "game/app/startup/IsAnotherInstanceRunning.h"

namespace {

int hold() {
    char c;
    while (::read(0, &c, 1) > 0) {
    }
    return 0;
}

} // namespace

int main(int argc, char** argv) {
    std::string_view mode = argc == 2 ? argv[1] : "";
    if (mode == "hold") return hold();
    if (mode == "check") return Qor::IsAnotherInstanceRunning() ? 1 : 0;
    if (mode == "start") {
        char go;
        if (::read(0, &go, 1) != 1) return 2;
        return Qor::IsAnotherInstanceRunning() ? 1 : hold();
    }
    return 2;
}
