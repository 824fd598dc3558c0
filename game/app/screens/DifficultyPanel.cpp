/*
 * Lets the player pick one of three difficulties and stays in place underneath the ship screen it
 * opens. Deciding fades it out with backFlag 0, so it rests at -30 until OnBack() starts the fade
 * again. Cancelling sets backFlag to 1, and the same fade-out then ends in closing.
 */
#include "game/app/screens/DifficultyPanel.h"

#include "framework/game/Frame.h"
#include "framework/game/graphics/Graphics2D.h"
#include "game/app/config/MenuInput.h"
#include "game/app/data/ImageRegistry.h"
#include "game/app/data/SoundHelpers.h"
#include "game/app/screens/ScreenFlow.h"
#include "game/app/screens/PlayerPanel.h"

namespace Qor {

namespace {

constexpr int32_t kDifficulties = 3;
constexpr int32_t kHighlightRows = 512;

} // namespace

TitlePanel::DifficultyPanel::DifficultyPanel(TitlePanel* parent)
    : parent(parent), characterSheet(ImageRegistry::GetInstance().characterSet) {}

void TitlePanel::DifficultyPanel::OnBack() {
    fade.Enter();
    backFlag = 1;
}

// Once Cancel acts, nothing else is read that frame.
void TitlePanel::DifficultyPanel::Update() {
    if (fade.Step() && backFlag) closed = 1;
    if (!fade.Active()) return;
    MoveCursorUpDown(cursor, kDifficulties);
    if (IsCancelPressed()) {
        fade.Leave();
        backFlag = 1;
        parent->OnBack();
        PlayCancelSound();
        return;
    }
    if (IsDecidePressed()) {
        fade.Leave();
        backFlag = 0;
        Vesk::Game::Frame::GetInstance()->AddPanel(
            Vesk::MakePtr<TitlePanel::PlayerPanel>(this, cursor));
        PlayOkSound();
    }
}

// Going forward the screens slide from right to left, going back from left to right.
void TitlePanel::DifficultyPanel::Draw2D(Vesk::Game::Graphics2D* graphics) {
    // Going forward the signs are +1 and -1: in from the right, out to the left. After a step back
    // they are -1 and +1.
    const int turn = backFlag ? -1 : 1;
    const float offset = fade.Apply(graphics, turn, -turn);
    Vesk::Game::VertexAccepter* accepter = graphics->GetAccepter();
    graphics->blend = Vesk::Game::kBlendAdditive;
    characterSheet->DrawPart(accepter, 655, 75, 350, 55, 225.0f + offset, 70.0f, false);
    for (int32_t i = 0; i < kDifficulties; ++i) {
        // The highlight waits until the fade is at rest. Entry 1 is cut at y 35 + 45 = 80, or at
        // 592 when highlighted.
        const bool highlighted = fade.Active() && i == cursor;
        characterSheet->DrawPart(accepter, 455, 35 + 45 * i + (highlighted ? kHighlightRows : 0),
                                 190, 45, 305.0f + offset, 230.0f + 65.0f * float(i), false);
    }
    graphics->blend = Vesk::Game::kBlendAlpha;
    graphics->SetAlpha(255);
}

} // namespace Qor
