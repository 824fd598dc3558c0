/*
 * Sets up a stage-1 boss phase either from its table row alone or from what the phase before hands
 * over, and ends both ways in EnterPhase. The scenery is drawn by the panel's frame, not the
 * scene's own.
 */
#include "game/bosses/Stage1BossBase.h"

#include "framework/game/image/FileImage.h"
#include "game/engine/GamePanel.h"
#include "game/stages/DrawStage1Background.h"

namespace Qor {

namespace {

constexpr wchar_t kSky[] = L"img/夜空.png";
constexpr wchar_t kClouds[] = L"img/雲.png";

} // namespace

// The row must have a start, which is dereferenced here; a row without one, such as Boss1_2, takes
// the other constructor.
Stage1BossBase::Stage1BossBase(const PhaseRow& row, const wchar_t* sheetName)
    : BossScene(row.hp, PhaseShape(row), row.start->x, row.start->y) {
    sheet = Vesk::MakePtr<Vesk::Game::FileImage>(sheetName);
    sky = Vesk::MakePtr<Vesk::Game::FileImage>(kSky);
    clouds = Vesk::MakePtr<Vesk::Game::FileImage>(kClouds);
    EnterPhase(*this, row);
}

Stage1BossBase::Stage1BossBase(const PhaseRow& row, float x, float y, ImagePtr sheet, ImagePtr sky)
    : BossScene(row.hp, PhaseShape(row), x, y), sky(std::move(sky)), sheet(std::move(sheet)) {
    EnterPhase(*this, row);
    clouds = Vesk::MakePtr<Vesk::Game::FileImage>(kClouds);
}

void Stage1BossBase::DrawBackground(Vesk::Game::Graphics3D* graphics) {
    DrawStage1Background(graphics, sky, clouds, gamePanel->frame);
}

} // namespace Qor
