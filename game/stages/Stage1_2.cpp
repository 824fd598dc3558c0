/*
 * Plays a scripted stretch of stage 1 that CreateNext follows with Boss1_1. Run places the enemies
 * through helper functions that wait inside themselves, so a helper returns only when its part of
 * the timeline is over. The enemies run a base Update first, return if that ended them, then
 * change velocity and fire at fixed ages. Their OnErase overrides pay out only at hit points of 0
 * or less. ExplodeShot is a bullet that erases itself at a drawn age and may leave a falling shot
 * in its place.
 */
#include "game/stages/Stage1_2.h"

#include <algorithm>

#include "framework/game/image/FileImage.h"
#include "game/app/data/SoundHelpers.h"
#include "game/bosses/boss1/Boss1_1.h"
#include "game/engine/EnemyVanishEffect.h"
#include "game/engine/GamePanel.h"
#include "game/engine/Laser.h"
#include "game/engine/NeedleBase.h"
#include "game/engine/Player.h"
#include "game/engine/StateHash.h"
#include "game/stages/DrawStage1Background.h"

namespace Qor {

namespace Stage1_2Classes {

namespace {

// The heading from (x, y) to the player as this step sees it.
Angle aimed(const Sprite& from) {
    const Player* player = from.gamePanel->player;
    return Angle(player->x - from.x, player->y - from.y, false);
}

// Shot down: the explosion and count items; nothing when the enemy left the field.
void vanishDropping(Enemy& enemy, int32_t count) {
    if (enemy.hp > 0) return;
    EraseEnemyBase(enemy);
    enemy.DropItems(count, enemy.x, enemy.y);
}

} // namespace

// Hit points are 170, 200 or 230 by difficulty. They are computed before the base exists, so the
// inherited gamePanel cannot be read yet and currentGamePanel is used.
SlowAndFast::SlowAndFast(float x, float y)
    : DarkBallBase(30 * currentGamePanel->difficulty + 170, x, y) {
    vy = 2.0f;
}

// Every class here that fires or draws does so only while alive after its own move: one killed
// earlier in the step (or by that move) only moves.
void SlowAndFast::Update() {
    Enemy::Update();
    if (!alive) return;
    if (frame == 50) vx = vy = 0.0f;
    // The multiples of 45 in this range are 90, 135 and so on to 450: nine lasers.
    if (frame >= 70 && frame <= 470 && frame % 45 == 0) {
        const float width = 10.0f;
        const float length = 100.0f;
        const float speed = 4.7f;
        gamePanel->AddEnemyShot(new AngleLaser(x, y, width, length, speed, aimed(*this)));
        PlaySound(L"sound/shot06.wav");
    }
    if (frame > 490) {
        offFieldRemoval = true;
        vx = 0.0f;
        vy = -2.4f;
    }
}

void SlowAndFast::OnErase() {
    vanishDropping(*this, 16);
}

LinedEnemy::LinedEnemy(float x, float y) : WingEyeBase(100, x, y) {
    vy = 2.2f;
}

void LinedEnemy::Update() {
    WingEyeBase::Update();
    if (!alive) return;
    const int32_t d = GetDifficulty();
    if (frame == 30) {
        vx = vy = 0.0f;
        // 20, 24 or 28 shots by difficulty, 18 degrees apart at 20; i = n lands on the full
        // circle, so no direction is doubled.
        const int32_t n = 20 + 4 * d;
        const float step = 360.0f * (1.0f / float(n));
        const float u = gamePanel->NextUniform();
        const float base = 90.0f * u;
        for (int32_t i = 1; i <= n; ++i) {
            Angle heading(float(i) * step + base);
            AddAngleShot(heading, 3.1f, 32 + i % 16, 0, x, y);
            PlaySound(L"sound/shot02.wav");
        }
    }
    // Five steps after the stop it sets off for the opposite side: from x = 44 it goes right, from
    // 496 left.
    if (frame == 35) {
        vy = 0.0f;
        vx = x < 270.0f ? 2.2f : -2.2f;
    }
    // At the far side it turns vertical. vy has been 0 since frame 30, so the choice falls to -2.2
    // and it climbs out; from 44 to 466 takes about 192 steps. With vx now 0 the test does not
    // hold again.
    if ((vx > 0.0f && x >= 466.0f) || (vx < 0.0f && x <= 74.0f)) {
        vx = 0.0f;
        vy = vy > 0.0f ? 2.2f : -2.2f;
    }
    if (frame % 40 == 0 && d >= 1) {
        Angle heading = aimed(*this);
        AddAngleShot(heading, 4.0f, 72, 0, x, y);
        PlaySound(L"sound/shot01.wav");
        if (d == 2) {
            AddAngleShot(heading, 6.0f, 73, 0, x, y);
            PlaySound(L"sound/shot01.wav");
        }
    }
    if (frame == 100) offFieldRemoval = true;
}

void LinedEnemy::OnErase() {
    if (hp > 0) return;
    EraseEnemyBase(*this);
    // The 16 base angles go round the circle twice, and a fresh draw moves each by up to 90
    // degrees, so the burst is uneven.
    for (int32_t k = 0; k < 16; ++k) {
        const float u = gamePanel->NextUniform();
        Angle heading(45.0f * float(k) + 90.0f * u);
        AddAngleShot(heading, 2.7f, 22, 0, x, y);
        PlaySound(L"sound/shot04.wav");
    }
    DropItems(10, x, y);
}

Fire1::Fire1(const Fire1Path& path)
    : FireBase(25, path.x, kStartY), exitRight(path.exitRight), secondVx(path.secondVx),
      secondVy(path.secondVy) {
    vx = path.vx;
    vy = path.vy;
}

void Fire1::Update() {
    Enemy::Update();
    if (!alive) return;
    const int32_t d = GetDifficulty();
    // Stops at 25, shifts from 120 to 150, then hangs until it leaves upward at 250. The first
    // flame of the table falls about 172 pixels, then slides 36 to the left.
    if (frame == 25) vx = vy = 0.0f;
    if (frame % 40 == 0 && d >= 1) {
        const float u1 = gamePanel->NextUniform();
        // 90 degrees is straight down, so this covers 80 to 100; the two extra shots on difficulty
        // 2 fill 60 to 80 and 100 to 120. Difficulty 0 makes no draws here.
        Angle nearlyDown(80.0f + 20.0f * u1);
        AddAngleShot(nearlyDown, 2.0f, 32, 0, x, y);
        if (d == 2) {
            const float u2 = gamePanel->NextUniform();
            Angle downRight(60.0f + 20.0f * u2);
            AddAngleShot(downRight, 2.5f, 36, 0, x, y);
            PlaySound(L"sound/shot01.wav");
            const float u3 = gamePanel->NextUniform();
            Angle downLeft(120.0f - 20.0f * u3);
            AddAngleShot(downLeft, 2.5f, 36, 0, x, y);
        }
    }
    if (frame == 120) {
        vx = secondVx;
        vy = secondVy;
    }
    if (frame == 150) vx = vy = 0.0f;
    if (frame == 250) {
        offFieldRemoval = true;
        vx = exitRight ? 1.2f : -1.2f;
        vy = -3.7f;
    }
}

void Fire1::OnErase() {
    vanishDropping(*this, 6);
}

void Fire1::AddToHash(StateHash& hash) const {
    FireBase::AddToHash(hash);
    // These three decide moves still to come at frames 120 and 250, so the velocity alone would
    // not describe the state.
    hash.Add("exitRight", exitRight);
    hash.Add("secondVx", secondVx);
    hash.Add("secondVy", secondVy);
}

Straight::Straight(float x, float y) : SpinSpinBase(20, x, y) {
    vy = 3.7f;
}

void Straight::Update() {
    Enemy::Update();
    if (!alive) return;
    // At 3.7 a step from y = -10 the spinner is near y = 286 when it fires its single shot.
    if (frame == 80) {
        Angle heading = aimed(*this);
        AddAngleShot(heading, 5.9f, 81, 0, x, y);
        PlaySound(L"sound/shot02.wav");
    }
    if (frame == 100) offFieldRemoval = true;
}

void Straight::OnErase() {
    vanishDropping(*this, 6);
}

ExplodeShot::ExplodeShot(int32_t bulletKind, float x, float y, float burstAge)
    : SimpleShot(Angle(), bulletKind, x, y), burstAge(burstAge) {}

int32_t ExplodeShot::FiredKind(float u) {
    static constexpr int32_t kTurns[] = {1, 1, 4, 2, 3, 6, 5};
    // u = 0.5 gives index 3, turn 2 and kind 150. A draw of exactly 1 would give index 7, hence
    // the minimum; the repeated 1 makes kind 146 twice as likely as the others.
    const int32_t index = std::min(6, int32_t(7.0f * u));
    return 4 * kTurns[index] + 142;
}

// A shot the ship's death cleared in this step, before the shots moved, never bursts.
void ExplodeShot::Update() {
    Shot::Update();
    if (!alive) return;
    // Only one step satisfies this, even for a fractional age: 100.4 bursts at frame 101.
    if (!(float(frame - 1) < burstAge && burstAge <= float(frame))) return;
    Erase();
    const float u = gamePanel->NextUniform();
    // A falling shot follows with a chance of 40, 60 or 80 percent by difficulty; the second draw
    // is made only then.
    if (u < 0.6f - 0.2f * float(GetDifficulty())) return;
    const float u2 = gamePanel->NextUniform();
    // Radians only, as every heading from degrees.
    Angle down(90.0f);
    AddAngleShot(down, 3.5f, FiredKind(u2), 0, x, y);
}

void ExplodeShot::AddToHash(StateHash& hash) const {
    SimpleShot::AddToHash(hash);
    hash.Add("burstAge", burstAge);
}

} // namespace Stage1_2Classes

using namespace Stage1_2Classes;

namespace {

struct Fire1Row {
    Fire1Path path;
    // Before the next flame; the last one's wait follows the difficulty.
    int32_t wait;
};

constexpr Fire1Row kFlames[] = {
    {{.x = 104, .vx = 1.2f, .vy = 6.9f, .exitRight = false, .secondVx = -1.2f, .secondVy = 0}, 30},
    {{.x = 184, .vx = 0, .vy = 3.6f, .exitRight = false, .secondVx = -1, .secondVy = -1}, 10},
    {{.x = 270, .vx = 0, .vy = 5.5f, .exitRight = true, .secondVx = 1.8f, .secondVy = -0.2f}, 40},
    {{.x = 89, .vx = -1.5f, .vy = 7.5f, .exitRight = false, .secondVx = -1.2f, .secondVy = -1.2f},
     20},
    {{.x = 320, .vx = 4.4f, .vy = 5.1f, .exitRight = true, .secondVx = -1.6f, .secondVy = 0}, 60},
    {{.x = 200, .vx = 5, .vy = 3.3f, .exitRight = true, .secondVx = 1.2f, .secondVy = -1}, 10},
    {{.x = 466, .vx = 0, .vy = 3.9f, .exitRight = false, .secondVx = -1.8f, .secondVy = 0.5f}, 10},
    {{.x = 104, .vx = 1.2f, .vy = 4.8f, .exitRight = false, .secondVx = -1.2f, .secondVy = 0}, 30},
    {{.x = 184, .vx = 0, .vy = 9.6f, .exitRight = false, .secondVx = -1, .secondVy = -1}, 10},
    {{.x = 270, .vx = 1.5f, .vy = 6.5f, .exitRight = true, .secondVx = 1.8f, .secondVy = -0.2f}, 0},
};

// The kinds of the seven shots on one radius of the half ring, innermost first.
constexpr int32_t kRingKinds[] = {1, 7, 4, 2, 6, 12, 11};

void flames(Stage1_2& scene) {
    for (const Fire1Row& row : kFlames) {
        scene.AddEnemy(new Fire1(row.path));
        scene.Wait(row.wait);
    }
    // The rows above wait 220 steps in all; this adds 300, or 400 on difficulty 2.
    scene.Wait((3 + (scene.GetDifficulty() == 2 ? 1 : 0)) * 100);
}

void linedPair(Stage1_2& scene, float x) {
    for (int32_t i = 0; i < 2; ++i) {
        scene.AddEnemy(new LinedEnemy(x, 11));
        scene.Wait(40);
    }
}

// Three winged eyes among nine spinners, 20 steps apart; the eyes come in at the left in both
// sweeps.
void sweep(Stage1_2& scene, float straightX) {
    for (int32_t k = 0; k < 9; ++k) {
        if (k < 3) scene.AddEnemy(new LinedEnemy(44, 11));
        scene.AddEnemy(new Straight(straightX, -10));
        scene.Wait(20);
    }
}

// One radius a step, from the left over the top to the right of (270, 319).
void halfRing(Stage1_2& scene) {
    for (int32_t k = 0; k <= 70; ++k) {
        // 70 * 18 / 7 = 180, so 71 radii cover the half circle with both ends included.
        Angle phi(float(k) * 18.0f / 7.0f);
        const float cos = phi.GetCos();
        const float sin = phi.GetSin();
        for (int32_t j = 0; j < 7; ++j) {
            // Negative radii put the point opposite phi: k = 0 starts at x = 270 - 288 = -18, k =
            // 35 reaches the top at y = 31. j = 0 lies 288 from the centre, j = 6 lies 192.
            const float r = float(16 * j - 288);
            const float x = 270.0f + r * cos;
            const float y = (299.0f + r * sin) + 20.0f;
            const float u = scene.gamePanel->NextUniform();
            const float burstAge = 100.0f + 150.0f * u;
            scene.gamePanel->AddEnemyShot(new ExplodeShot(31 + kRingKinds[j], x, y, burstAge));
        }
        PlaySound(L"sound/shot11.wav");
        scene.Wait(1);
    }
}

} // namespace

Stage1_2::Stage1_2() {
    // Comes before Run builds any enemy, as FireBase and SpinSpinBase look up their sheets in
    // their constructors.
    RegisterEnemyImages();
    sky = Vesk::MakePtr<Vesk::Game::FileImage>(L"img/夜空.png");
    clouds = Vesk::MakePtr<Vesk::Game::FileImage>(L"img/雲.png");
}

void Stage1_2::Run() noexcept {
    Wait(60);
    AddEnemy(new SlowAndFast(54, 11));
    AddEnemy(new SlowAndFast(486, 11));
    Wait(60);
    flames(*this);
    linedPair(*this, 44);
    sweep(*this, 496);
    linedPair(*this, 496);
    sweep(*this, 44);
    Wait(480);
    halfRing(*this);
    // The last shots of the ring burst at age 250 at the latest, which leaves their falling shots
    // another 250 steps before Finish.
    Wait(500);
    Finish();
}

void Stage1_2::DrawBackground(Vesk::Game::Graphics3D* graphics) {
    DrawStage1Background(graphics, sky, clouds, gamePanel->frame);
}

STGScene* Stage1_2::CreateNext() {
    return new Boss1_1;
}

} // namespace Qor
