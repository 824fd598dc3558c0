// The base of the two menus shown over a run that stands still, the pause and the game-over
// screens: a dimmer, a word sheet, three entries and a delay before the menu answers.
#pragma once

#include <d3d9.h>

#include <cstdint>

#include "framework/core/Ptr.h"
#include "framework/game/Panel.h"
#include "framework/game/image/Image.h"

namespace Qor {

class GamePanel;

class PlayMenuPanel : public Vesk::Game::Panel {
public:
    static constexpr int32_t kEntries = 3;

    // Until the delay has run out, Update only counts it down. No Cancel, no menu sound.
    void Update() override;

    // The run below; it is closed together with the menu or outlives it.
    GamePanel* game;
    Vesk::Ptr<Vesk::Game::Image> dimmer;
    Vesk::Ptr<Vesk::Game::Image> wordSheet;
    int32_t cursor = 0;
    // Updates left before the menu answers.
    int32_t counter;

protected:
    // Pauses the music.
    PlayMenuPanel(GamePanel* game, uint32_t dimmerWidth, uint32_t dimmerHeight, D3DCOLOR dimmer,
                  Vesk::Ptr<Vesk::Game::Image> wordSheet, int32_t delay);
    ~PlayMenuPanel() = default;

    // Whether the menu is read in this update, once the delay is over.
    virtual bool ReadsMenu() { return true; }
    // Decide on the entry.
    virtual void Choose(int32_t entry) = 0;
};

// Resumes the paused music.
void ResumeMusic();

} // namespace Qor
