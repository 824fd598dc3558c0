// Runs of the real play screen without a window, sound or pacing, for the replay checker and the
// golden search: a scratch folder holding data.dat as the current folder, pictures measured but
// never made into textures, and the game's own hooks and screens.
#pragma once

#include <cstdint>
#include <filesystem>
#include <string>

#include "framework/core/Ptr.h"
#include "game/engine/GamePanel.h"

namespace Golden {

// How a run left the play screen.
enum class End { Playing, StaffRoll, GameOver, Title };

const char* EndName(End end);

class HeadlessPlay {
public:
    // False in ok, saying why on standard error, when the scratch folder cannot be made.
    explicit HeadlessPlay(const std::filesystem::path& dataDat);
    // Removes the scratch folder.
    ~HeadlessPlay();
    HeadlessPlay(const HeadlessPlay&) = delete;
    HeadlessPlay& operator=(const HeadlessPlay&) = delete;

    bool ok = false;

private:
    std::filesystem::path dir;
};

// The run's first frame: the play screen alone on the Frame.
void Start(const Vesk::Ptr<Qor::GamePanel>& game);
// One frame of the main loop with these keys held and nothing drawn: every screen updated, the
// closed ones removed.
void RunFrame(const uint8_t* keysDown = nullptr);
// Where the run stands: Playing while its play screen (or a screen over it) is on the Frame.
End EndOf(const Qor::GamePanel& game);

} // namespace Golden
