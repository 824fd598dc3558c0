// A stand-in for a running copy of the game: "hold" runs until its standard input closes,
// "check" exits with 1 when the single-instance check refuses this start, else 0.
#include <cstring>
#include <unistd.h>

#include "game/app/startup/IsAnotherInstanceRunning.h"

int main(int argc, char** argv) {
    if (argc == 2 && std::strcmp(argv[1], "hold") == 0) {
        char c;
        while (::read(0, &c, 1) > 0) {
        }
        return 0;
    }
    if (argc == 2 && std::strcmp(argv[1], "check") == 0)
        return Qor::IsAnotherInstanceRunning() ? 1 : 0;
    return 2;
}
