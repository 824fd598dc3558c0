/*
 * Closes the fight behind a ring of vanish effects while the arena is still drawn, by the play
 * screen's frame and not the scene's own, so the circles' turn does not restart here.
 */
#include "game/bosses/boss3/Boss3_fin.h"

#include "framework/game/image/FileImage.h"
#include "game/bosses/BossVanishEffect.h"
#include "game/bosses/boss3/DrawBoss3Background.h"
#include "game/engine/GamePanel.h"

namespace Qor {

Boss3_fin::Boss3_fin(float x, float y, ImagePtr circle1)
    : FinScene(x, y, NewRing<Boss3VanishEffect>), circle1(std::move(circle1)) {
    circle2 = Vesk::MakePtr<Vesk::Game::FileImage>(L"img/魔方陣背景2.png");
}

void Boss3_fin::Run() noexcept {
    Close(kLongWait);
}

void Boss3_fin::DrawBackground(Vesk::Game::Graphics3D* graphics) {
    DrawBoss3Background(graphics, circle1, circle2, gamePanel->frame);
}

} // namespace Qor
