#include "game/app/screens/PausePanel.h"

#include <algorithm>

#include "framework/game/graphics/Graphics2D.h"
#include "game/app/data/ImageRegistry.h"
#include "game/app/screens/ScreenFlow.h"
#include "game/app/screens/TitlePanel.h"
#include "game/engine/GamePanel.h"

namespace Qor {

namespace {

constexpr int32_t kDelay = 20;
constexpr int32_t kHighlightRows = 512;

} // namespace

// The play field dimmed to teal.
PausePanel::PausePanel(GamePanel* game)
    : PlayMenuPanel(game, 512, 576, D3DCOLOR_ARGB(196, 64, 128, 128),
                    ImageRegistry::GetInstance().characterSet, kDelay) {}

// A retry of a replay plays the same record again; of a live run, a new run on a new seed.
void PausePanel::Choose(int32_t entry) {
    switch (entry) {
    case 0:
        ResumeMusic();
        closed = 1;
        return;
    case 1:
        if (game->replay)
            ChangeScene(Vesk::MakePtr<GamePanel>(game->GetReplay()));
        else
            ChangeScene(Vesk::MakePtr<GamePanel>(game->ship, game->difficulty));
        return;
    default:
        ChangeScene(Vesk::MakePtr<TitlePanel>(false));
        return;
    }
}

// The words fade in while the delay runs.
void PausePanel::Draw2D(Vesk::Game::Graphics2D* graphics) {
    Vesk::Game::VertexAccepter* accepter = graphics->GetAccepter();
    dimmer->Draw(accepter, 14.0f, 11.0f, false);
    graphics->blend = Vesk::Game::kBlendAdditive;
    graphics->SetAlpha(std::clamp((kDelay - counter) * 255 / kDelay, 0, 255));
    wordSheet->DrawPart(accepter, 170, 0, 150, 50, 195.0f, 40.0f, false);
    for (int32_t i = 0; i < kEntries; ++i) {
        const int32_t sy = 50 + 68 * i + (i == cursor ? kHighlightRows : 0);
        wordSheet->DrawPart(accepter, 130, sy, 310, 68, 115.0f, 200.0f + 100.0f * float(i), false);
    }
    graphics->blend = Vesk::Game::kBlendAlpha;
    graphics->SetAlpha(255);
}

} // namespace Qor
