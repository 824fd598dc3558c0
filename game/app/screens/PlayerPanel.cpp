/*
 * Lets the player pick one of three ships and starts a run with it. Update steps the fade first
 * and reads input only while the fade is active. Cancel starts the fade out and tells the parent,
 * and the panel closes once Step returns true; Decide replaces the whole scene at once.
 */
#include "game/app/screens/PlayerPanel.h"

#include "framework/game/graphics/Graphics2D.h"
#include "game/app/config/MenuInput.h"
#include "game/app/data/ImageRegistry.h"
#include "game/app/data/SoundHelpers.h"
#include "game/app/screens/ScreenFlow.h"
#include "game/engine/GamePanel.h"

namespace Qor {

namespace {

constexpr int32_t kShips = 3;
// Distance down the sheet from a word to its highlighted form: the first ship's words are at y 260
// and y 772.
constexpr int32_t kHighlightRows = 512;

} // namespace

TitlePanel::PlayerPanel::PlayerPanel(BackEffectPanel* parent, int difficulty)
    : parent(parent), characterSheet(ImageRegistry::GetInstance().characterSet),
      difficulty(difficulty) {}

// Once Cancel acts, nothing else is read that frame. The run is pushed silently, ship first.
void TitlePanel::PlayerPanel::Update() {
    if (fade.Step()) closed = 1;
    if (!fade.Active()) return;
    MoveCursorUpDown(cursor, kShips);
    if (IsCancelPressed()) {
        fade.Leave();
        parent->OnBack();
        PlayCancelSound();
        return;
    }
    if (IsDecidePressed()) {
        // The cursor has already moved in this update, so Down and Decide in one frame start the
        // ship just reached.
        ChangeScene(Vesk::MakePtr<GamePanel>(cursor, difficulty));
    }
}

// Both words of the cursor's ship are highlighted together.
void TitlePanel::PlayerPanel::Draw2D(Vesk::Game::Graphics2D* graphics) {
    const float offset = fade.Apply(graphics, 1, 1);
    Vesk::Game::VertexAccepter* accepter = graphics->GetAccepter();
    graphics->blend = Vesk::Game::kBlendAdditive;
    characterSheet->DrawPart(accepter, 655, 20, 350, 55, 225.0f + offset, 50.0f, false);
    for (int32_t i = 0; i < kShips; ++i) {
        // No ship is lit while Update ignores input.
        const int32_t lift = fade.Active() && i == cursor ? kHighlightRows : 0;
        const float y = 200.0f + 100.0f * float(i);
        characterSheet->DrawPart(accepter, 42, 260 + 37 * i + lift, 160, 37, 100.0f + offset, y,
                                 false);
        characterSheet->DrawPart(accepter, 235, 260 + 49 * i + lift, 430, 47, 300.0f + offset, y,
                                 false);
    }
    graphics->blend = Vesk::Game::kBlendAlpha;
    graphics->SetAlpha(255);
}

} // namespace Qor
