#include "game/stages/Stage1.h"

#include "framework/game/image/FileImage.h"
#include "game/bosses/midboss1/BossH1_1.h"
#include "game/engine/EnemyVanishEffect.h"
#include "game/engine/GamePanel.h"
#include "game/stages/DrawStage1Background.h"
#include "game/stages/StageOpening.h"
#include "game/stages/WhiteEffect.h"

namespace Qor {

namespace {

Effect* makeFlash() {
    return new Stage1Classes::WhiteEffect;
}

constexpr StageOpening kOpening = {
    .clearShots = false,
    .makeFlash = makeFlash,
    .music = L"sound/始(1面道中).ogg",
    .musicTrack = 1,
    .scenarioMember = L"text/02：Stage1.txt",
    .scenarioPath = L"シナリオ/02：Stage1.txt",
    .secondWait = 100,
};

} // namespace

Stage1::Stage1() {
    RegisterEnemyImages();
    sky = Vesk::MakePtr<Vesk::Game::FileImage>(L"img/夜空.png");
    clouds = Vesk::MakePtr<Vesk::Game::FileImage>(L"img/雲.png");
}

void Stage1::Run() noexcept {
    OpenStage(*this, kOpening);
    Wait(2335);
    Finish();
}

void Stage1::DrawBackground(Vesk::Game::Graphics3D* graphics) {
    DrawStage1Background(graphics, sky, clouds, gamePanel->frame);
}

STGScene* Stage1::CreateNext() {
    return new BossH1_1;
}

} // namespace Qor
