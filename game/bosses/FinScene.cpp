/*
 * Starts the death effects on construction and leaves the timed part to Close, which waits between
 * its steps and so has to run inside a scene's script.
 */
#include "game/bosses/FinScene.h"

#include "framework/game/image/FileImage.h"
#include "game/app/data/SoundHelpers.h"
#include "game/engine/EnemyVanishEffect.h"
#include "game/engine/GamePanel.h"
#include "game/stages/DrawStage1Background.h"

namespace Qor {

FinScene::FinScene(float x, float y, MakeRing makeRing) {
    RegisterEnemyImages();
    AddEffect(new EnemyVanishEffect(x, y));
    AddEffect(makeRing(x, y));
}

void FinScene::Close(int32_t lastWait) {
    gamePanel->ClearEnemyShots(true, true);
    Wait(2);
    // Takes the shots that appeared in the two steps since the first clear.
    gamePanel->ClearEnemyShots(true, true);
    for (int32_t i = 0; i < 30; ++i) {
        // Sounds at i = 0, 4, ... 28, eight times.
        if (i % 4 == 0) PlaySound(L"sound/vanish.wav");
        Wait(1);
    }
    Wait(lastWait);
    // Reached after 32 + lastWait steps: 52 with kShortWait, 172 with kLongWait.
    Finish();
}

// In this constructor's body sky names the parameter, already moved from, not the member.
Stage1FinScene::Stage1FinScene(float x, float y, ImagePtr sky, MakeRing makeRing)
    : FinScene(x, y, makeRing), sky(std::move(sky)) {
    clouds = Vesk::MakePtr<Vesk::Game::FileImage>(L"img/雲.png");
}

void Stage1FinScene::DrawBackground(Vesk::Game::Graphics3D* graphics) {
    DrawStage1Background(graphics, sky, clouds, gamePanel->frame);
}

} // namespace Qor
