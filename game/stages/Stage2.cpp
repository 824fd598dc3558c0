/*
 * Plays the first half of stage 2 as a fixed timeline: Run opens the stage, alternates spawning
 * helpers with waits, and calls Finish after the last big eye. Some helpers wait between their own
 * spawns, so their loops count toward the timing. Run does not check whether a wave has been
 * beaten; the pace comes from the step counts alone. CreateNext supplies the mid-boss scene that
 * follows.
 */
#include "game/stages/Stage2.h"

#include <span>

#include "framework/game/image/FileImage.h"
#include "game/bosses/midboss2/BossH2_1.h"
#include "game/engine/EnemyVanishEffect.h"
#include "game/engine/GamePanel.h"
#include "game/stages/CircleEffect.h"
#include "game/stages/DrawStage2Background.h"
#include "game/stages/Stage2Classes.h"
#include "game/stages/StageOpening.h"
#include "game/stages/WhiteEffect.h"

namespace Qor {

namespace {

using namespace Stage2Classes;

Effect* makeFlash() {
    return new Stage2Classes::WhiteEffect;
}

constexpr StageOpening kOpening = {
    .clearShots = true,
    .makeFlash = makeFlash,
    .music = L"sound/追(2面道中).ogg",
    .musicTrack = 3,
    .scenarioMember = L"text/03：Stage2.txt",
    .scenarioPath = L"シナリオ/03：Stage2.txt",
    .secondWait = 140,
};

struct CirclePlace {
    float x, y;
    bool aimed;
};

constexpr CirclePlace kFirstCircles[] = {
    {.x = 450, .y = 160, .aimed = false},
    {.x = 270, .y = 120, .aimed = true},
    {.x = 90, .y = 160, .aimed = false},
};
constexpr CirclePlace kSecondCircles[] = {
    {.x = 470, .y = 160, .aimed = false}, {.x = 370, .y = 120, .aimed = true},
    {.x = 270, .y = 160, .aimed = false}, {.x = 170, .y = 120, .aimed = true},
    {.x = 70, .y = 160, .aimed = false},
};

// Eight spinners falling from (x, -29) ten steps apart, their swing sides alternating.
void fallingSpinners(STGScene& scene, float x, bool firstOnLeft) {
    for (int32_t i = 0; i < 8; ++i) {
        // With firstOnLeft true the even spinners swing left; with false the comparison flips and
        // the odd ones do.
        scene.AddEnemy(new Spin1(x, -29.0f, (i % 2 == 0) == firstOnLeft));
        scene.Wait(10);
    }
}

// Eight spinners sliding in at (x, 50) ten steps apart.
void circlingSpinners(STGScene& scene, float x, float vx, bool reverse) {
    for (int32_t i = 0; i < 8; ++i) {
        scene.AddEnemy(new Spin2(x, 50.0f, vx, reverse));
        scene.Wait(10);
    }
}

// A needle and the magic circle that rides on it.
void needle(STGScene& scene, float x) {
    Needle1* needle = new Needle1(x, -9.0f);
    scene.AddEnemy(needle);
    scene.AddEffect(new CircleEffect(needle->GetEnemyInfo()));
}

void needlePair(STGScene& scene, float a, float b) {
    needle(scene, a);
    needle(scene, b);
}

void ballAndFlames(STGScene& scene) {
    scene.AddEnemy(new Ball1(270.0f, -29.0f));
    for (int32_t i = 0; i < 8; ++i) {
        scene.AddEnemy(new Fire1(70.0f, -29.0f));
        scene.AddEnemy(new Fire1(470.0f, -29.0f));
        scene.Wait(20);
    }
}

void magicCircles(STGScene& scene, std::span<const CirclePlace> places) {
    for (const CirclePlace& place : places)
        scene.AddEffect(new Circle1(place.aimed, place.x, place.y));
}

} // namespace

Stage2::Stage2() {
    RegisterEnemyImages();
    backdrop = Vesk::MakePtr<Vesk::Game::FileImage>(L"img/紫.png");
}

void Stage2::Run() noexcept {
    OpenStage(*this, kOpening);
    fallingSpinners(*this, 170.0f, true);
    Wait(60);
    fallingSpinners(*this, 370.0f, false);
    Wait(60);
    // 35 steps of 8 pixels carry a spinner from x -10 to 270, the top of its circle. The later
    // wave mirrors this from 550 at -8, with reverse set to match.
    circlingSpinners(*this, -10.0f, 8.0f, false);
    Wait(180);
    for (int32_t i = 0; i < 3; ++i) {
        needlePair(*this, 170.0f, 370.0f);
        // A needle's own rings are also 80 steps apart, so overlapping pairs fire in step: the
        // first pair at 50, 130 and 210, the second at 130, 210 and 290.
        Wait(80);
        needlePair(*this, 90.0f, 450.0f);
        Wait(80);
    }
    Wait(380);
    ballAndFlames(*this);
    Wait(180);
    circlingSpinners(*this, 550.0f, -8.0f, true);
    Wait(180);
    magicCircles(*this, kFirstCircles);
    // A circle summons its flame at age 60 and the flame fades at its age 150, so about 210 of
    // these steps are in use.
    Wait(360);
    AddEnemy(new WingEye2(450.0f));
    AddEnemy(new WingEye2(270.0f));
    AddEnemy(new WingEye2(90.0f));
    Wait(340);
    magicCircles(*this, kSecondCircles);
    Wait(400);
    if (GetDifficulty() == 2)
        AddEnemy(new WingEye4);
    else
        AddEnemy(new WingEye3);
    // The eye turns to leave at age 360, or 380 on HARD, which gives it about 200 or 180 steps to
    // get out before the hand-over.
    Wait(560);
    Finish();
}

void Stage2::DrawBackground(Vesk::Game::Graphics3D* graphics) {
    DrawStage2Background(graphics, backdrop, gamePanel->frame);
}

STGScene* Stage2::CreateNext() {
    return new BossH2_1;
}

} // namespace Qor
