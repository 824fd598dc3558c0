/*
 * Holds a menu shut for a set number of updates, then moves its cursor and passes the decided
 * entry to the subclass's Choose.
 */
#include "game/app/screens/PlayMenuPanel.h"

#include "framework/game/image/FillImage.h"
#include "framework/game/sound/SoundManager.h"
#include "game/app/screens/ScreenFlow.h"

namespace Qor {

PlayMenuPanel::PlayMenuPanel(GamePanel* game, uint32_t dimmerWidth, uint32_t dimmerHeight,
                             D3DCOLOR dimmerColour, Vesk::Ptr<Vesk::Game::Image> wordSheet,
                             int32_t delay)
    : game(game),
      dimmer(Vesk::MakePtr<Vesk::Game::FillImage>(dimmerWidth, dimmerHeight, dimmerColour)),
      wordSheet(std::move(wordSheet)), counter(delay) {
    Vesk::Game::SoundManager::GetInstance()->PauseBGM();
}

void PlayMenuPanel::Update() {
    if (counter > 0) {
        // The update that brings the counter to 0 still returns, so a delay of 20 swallows 20
        // updates and the 21st is the first to read input.
        --counter;
        return;
    }
    if (!ReadsMenu()) return;
    MoveCursorUpDown(cursor, kEntries);
    if (IsDecidePressed()) Choose(cursor);
}

void ResumeMusic() {
    Vesk::Game::SoundManager::GetInstance()->PlayBGM(Vesk::Ptr<Vesk::Game::SoundDecoder, 1>());
}

} // namespace Qor
