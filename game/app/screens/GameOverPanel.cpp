/*
 * Draws the game-over menu over the dimmed run and carries out the chosen entry. The counter
 * decides what is seen: above 20 the banner waves and fades in, and from 20 down it lies flat
 * while the entries appear. Drawing switches to additive blending and ends by restoring alpha
 * blending and full alpha for whatever is drawn next.
 */
#include "game/app/screens/GameOverPanel.h"

#include <algorithm>
#include <cmath>

#include "framework/game/graphics/Graphics2D.h"
#include "framework/game/graphics/VertexAccepter.h"
#include "game/app/data/ImageRegistry.h"
#include "game/app/screens/ScreenFlow.h"
#include "game/app/screens/TitleBackPanel.h"
#include "game/engine/Angle.h"
#include "game/engine/GamePanel.h"
#include "game/engine/Angle.h"

namespace Qor {

namespace {

// The banner waves during the delay's first frames and lies flat for its last, while the
// entries fade in.
constexpr int32_t kFlatFrames = 20;
constexpr int32_t kWaveFrames = GameOverPanel::kDelay - kFlatFrames;
// Columns stand 10 pixels apart, so their 32 gaps span the banner's 320 pixels.
constexpr int32_t kBannerColumns = 33;

} // namespace

// The whole screen dimmed to red.
GameOverPanel::GameOverPanel(GamePanel* game)
    : PlayMenuPanel(game, 800, 600, D3DCOLOR_ARGB(196, 118, 14, 18),
                    ImageRegistry::GetInstance().characterSet2, kDelay) {}

bool GameOverPanel::ReadsMenu() {
    const auto& panels = Vesk::Game::Frame::GetInstance()->panels;
    // back() needs a non-empty list, hence the order of the two tests.
    return !panels.empty() && panels.back().Get() == this;
}

// The game-over screen exists only in live play: a retry is a new run.
void GameOverPanel::Choose(int32_t entry) {
    switch (entry) {
    case 0:
        // The same GamePanel goes on, so only this screen closes.
        game->Continue();
        closed = 1;
        ResumeMusic();
        return;
    case 1:
        // The new run takes its ship and difficulty from the old one, which is read before
        // ChangeScene is entered.
        ChangeScene(Vesk::MakePtr<GamePanel>(game->ship, game->difficulty));
        return;
    default:
        FileRun(*game);
        return;
    }
}

void GameOverPanel::Draw2D(Vesk::Game::Graphics2D* graphics) {
    Vesk::Game::VertexAccepter* accepter = graphics->GetAccepter();
    dimmer->Draw(accepter, 0.0f, 0.0f, false);
    graphics->blend = Vesk::Game::kBlendAdditive;
    drawBanner(graphics);
    // The entries stay invisible until the counter drops below 20: 10 gives alpha 127, 0 gives
    // 255.
    graphics->SetAlpha(std::clamp((kFlatFrames - counter) * 255 / kFlatFrames, 0, 255));
    for (int32_t i = 0; i < kEntries; ++i) {
        // Selected and plain words are separate blocks on the sheet: entry 1 is cut at y 350 when
        // selected, otherwise at 480.
        const int32_t sy = i == cursor ? 310 + 40 * i : 440 + 40 * i;
        wordSheet->DrawPart(accepter, 30, sy, 340, 40, 230.0f, 240.0f + 85.0f * float(i), false);
    }
    graphics->blend = Vesk::Game::kBlendAlpha;
    graphics->SetAlpha(255);
}

// One strip of 33 columns whose wave dies down, then the flat banner.
void GameOverPanel::drawBanner(Vesk::Game::Graphics2D* graphics) {
    Vesk::Game::VertexAccepter* accepter = graphics->GetAccepter();
    if (counter <= kFlatFrames) {
        wordSheet->DrawPart(accepter, 40, 240, 320, 55, 240.0f, 120.0f, false);
        return;
    }
    graphics->SetAlpha(std::clamp((kDelay - counter) * 255 / kWaveFrames, 0, 255));
    // The amplitude is 30 pixels at 140, about 21 at 80 and 0 at 20, so the strip meets the flat
    // banner without a jump.
    const float amplitude =
        30.0f * std::sin(float(counter - kFlatFrames) * (kPi / 2.0f) / float(kWaveFrames));
    const float phase = float(counter) * kPi / 30.0f;
    const float width = float(wordSheet->GetWidth());
    const float height = float(wordSheet->GetHeight());
    Vesk::Game::Vertex2D strip[2 * kBannerColumns];
    for (int j = 0; j < kBannerColumns; ++j) {
        const float x = 240.0f + 10.0f * float(j);
        // One wave spans 30 columns, or 300 pixels, and the phase makes a full turn every 60
        // counts.
        const float y = 120.0f + amplitude * std::sin(float(j) * kPi / 15.0f + phase);
        const float u = (40.0f + 10.0f * float(j)) / width;
        strip[2 * j] = {x, y, 0.0f, 1.0f, 0xFFFFFFFF, u, 240.0f / height};
        strip[2 * j + 1] = {x, y + 55.0f, 0.0f, 1.0f, 0xFFFFFFFF, u, 299.0f / height};
    }
    // 66 vertices in a strip make 64 triangles, two for each gap between columns.
    wordSheet->DrawVertices(accepter, strip, D3DPT_TRIANGLESTRIP, 2 * kBannerColumns - 2);
    graphics->SetAlpha(255);
}

} // namespace Qor
