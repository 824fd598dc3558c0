/*
 * Runs the long closing and draws the corridor from the handed record at the stage's frame, as the
 * phases do, so the background carries on unbroken; an empty record gives no texture.
 */
#include "game/bosses/boss2/Boss2_fin.h"

#include "game/bosses/BossVanishEffect.h"
#include "game/engine/GamePanel.h"
#include "game/stages/DrawStage2Background.h"

namespace Qor {

Boss2_fin::Boss2_fin(float x, float y, Vesk::Ptr<Boss2Data> record)
    : FinScene(x, y, NewRing<Boss2VanishEffect>), record(std::move(record)) {}

void Boss2_fin::Run() noexcept {
    Close(kLongWait);
}

void Boss2_fin::DrawBackground(Vesk::Game::Graphics3D* graphics) {
    DrawStage2Background(graphics, record ? record->background : nullptr, gamePanel->frame);
}

} // namespace Qor
