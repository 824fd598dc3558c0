/*
 * Plays the first half of stage 1 as a script: Run opens the stage, then alternates AddEnemy with
 * Wait, so the order and spacing of those calls are the timeline. The enemies steer themselves
 * from their own age, frame, running the base Update first and tying turns, shots and flags to
 * fixed ages. Random values come from the shared gamePanel->NextUniform, so the order of the draws
 * is part of the simulation. The AddToHash overrides extend the base's hash with state their own
 * class declares.
 */
#include "game/stages/Stage1.h"

#include <algorithm>

#include "framework/game/graphics/Graphics2D.h"
#include "framework/game/image/FileImage.h"
#include "game/app/data/SoundHelpers.h"
#include "game/bosses/midboss1/BossH1_1.h"
#include "game/engine/EnemyVanishEffect.h"
#include "game/engine/GamePanel.h"
#include "game/engine/Player.h"
#include "game/engine/ShotImageBank.h"
#include "game/engine/StateHash.h"
#include "game/stages/DrawStage1Background.h"
#include "game/stages/StageOpening.h"

namespace Qor {

namespace Stage1Classes {

namespace {

constexpr int32_t kHard = 2;

// From (x, y) to the player, as a shot fired now would head.
Angle towardPlayer(const Sprite& from) {
    const Player* player = from.gamePanel->player;
    return Angle(player->x - from.x, player->y - from.y, false);
}

// Both ends count: 36 to 104 holds for 35 ages, 166 to 244 for 40.
bool evenAgeIn(int32_t age, int32_t first, int32_t last) {
    return age % 2 == 0 && age >= first && age <= last;
}

} // namespace

firstEnem::firstEnem(int32_t direction, float x, float y)
    : WingEyeBase(20, x, y), direction(direction) {
    vy = 2.7f;
    // Held until frame 12, where Update clears it and turns on offFieldRemoval; by then 12 steps
    // of 2.7 have brought the enemy from y = -10 to about 22.
    invincible = true;
}

void firstEnem::Update() {
    WingEyeBase::Update();
    if (frame == 12) {
        offFieldRemoval = true;
        invincible = false;
    }
    // 35 pushes bring vx to 2.73 toward direction and cut vy from 2.7 to 0.25, bending the dive
    // nearly level.
    if (evenAgeIn(frame, 36, 104)) {
        vx += 0.078f * float(direction);
        vy -= 0.07f;
    }
    // 40 pushes back leave vx near 0.03 and vy near 2.13, so it ends up heading down again.
    if (evenAgeIn(frame, 166, 244)) {
        vx -= 0.0675f * float(direction);
        vy += 0.047f;
    }
    if (alive && GetDifficulty() == kHard && (frame == 130 || frame == 350)) {
        Angle aim = towardPlayer(*this);
        AddAngleShot(aim, 1.4f, 16, 0, x, y);
        PlaySound(L"sound/shot02.wav");
    }
}

void firstEnem::OnErase() {
    WingEyeBase::OnErase();
    if (hp < 1) DropItems(4, x, y);
}

void firstEnem::AddToHash(StateHash& hash) const {
    WingEyeBase::AddToHash(hash);
    hash.Add("direction", direction);
}

Uenemy::Uenemy(int32_t direction, float x) : WingEyeBase(20, x, -10.0f), direction(direction) {
    vy = 3.7f;
    invincible = true;
}

void Uenemy::Update() {
    WingEyeBase::Update();
    // The velocity is set before turn moves on: frame 50 uses the starting heading, frame 95 the
    // one 45 * 4 = 180 degrees later, so vy goes from 3.7 to -3.7. As turn runs downward, the
    // minus in vx makes direction +1 swing right.
    if (frame >= 50 && frame <= 95) {
        vy = 3.7f * turn.GetCos();
        vx = -3.7f * float(direction) * turn.GetSin();
        turn -= Angle(4.0f);
    }
    if (frame == 52) {
        offFieldRemoval = true;
        invincible = false;
    }
    if (alive && frame == 70) {
        const int32_t shots[] = {4, 7, 12};
        for (int32_t i = 0; i < shots[std::clamp(GetDifficulty(), 0, 2)]; ++i) {
            // Two named draws fix their order, which C++ leaves open between function arguments.
            const float headingDraw = gamePanel->NextUniform();
            const float speedDraw = gamePanel->NextUniform();
            // 240 to 300 degrees is a fan around straight up, since y grows downward.
            Angle heading(240.0f + 60.0f * headingDraw);
            gamePanel->AddEnemyShot(new FallShot(heading, 1.2f + 2.4f * speedDraw, x, y));
            PlaySound(L"sound/shot03.wav");
        }
    }
}

void Uenemy::OnErase() {
    WingEyeBase::OnErase();
    if (hp < 1) DropItems(3, x, y);
}

void Uenemy::AddToHash(StateHash& hash) const {
    WingEyeBase::AddToHash(hash);
    hash.Add("direction", direction);
    hash.AddAngle("turn", turn);
}

// gamePanel can be read here because the base class is constructed before difficulty.
Exhibit::Exhibit(const Spawn& spawn)
    : WingEyeBase(60, spawn.x, spawn.y), difficulty(gamePanel->difficulty) {
    vx = spawn.vx;
    vy = spawn.vy;
}

void Exhibit::Update() {
    WingEyeBase::Update();
    // 105, 70 or 35 steps for difficulty 0, 1 or 2. The test for period > 0 has to come before the
    // modulo, which would divide by zero at difficulty 3.
    const int32_t period = (3 - GetDifficulty()) * 35;
    if (alive && period > 0 && frame % period == 30) {
        // Nine shots 40 degrees apart close the circle; base shifts the whole ring by up to one
        // gap.
        const float base = 40.0f * gamePanel->NextUniform();
        const int32_t kind = difficulty == kHard ? 56 : 8;
        const float turn = vx < 0.0f ? 0.2f : -0.2f;
        for (int32_t i = 0; i < 9; ++i) {
            Angle heading(float(i * 40) + base);
            gamePanel->AddEnemyShot(new RotShot2(heading, 2.7f, kind, turn, x, y));
        }
        PlaySound(L"sound/shot01.wav");
    }
    // From 1.7, vy reaches zero after 17 cuts, around frame 170, and the enemy climbs from there.
    if (frame % 10 == 0) vy -= 0.1f;
    if (frame == 100) offFieldRemoval = true;
}

void Exhibit::OnErase() {
    WingEyeBase::OnErase();
    DropItems(10, x, y);
}

void Exhibit::AddToHash(StateHash& hash) const {
    WingEyeBase::AddToHash(hash);
    hash.Add("difficulty", difficulty);
}

WingEye3::WingEye3(int32_t hp, float x, float y, float vy) : WingEyeBase(hp, x, y) {
    this->vy = vy;
}

void WingEye3::Update() {
    WingEyeBase::Update();
    // 30 steps at 5.8 from y = -10 stop near 164. The drift then runs toward the centre line x =
    // 270 from either side.
    if (frame == 30) {
        vy = 0.0f;
        vx = x < 270.0f ? 0.8f : -0.8f;
    }
    const int32_t period = 45 - 10 * GetDifficulty();
    if (alive && period > 0 && frame % period == 0) {
        const float base = 12.0f * gamePanel->NextUniform();
        for (int32_t i = 1; i <= 30; ++i) {
            Angle heading(float(i * 12) + base);
            gamePanel->AddEnemyShot(new RotShot(heading, x > 270.0f, x, y));
            PlaySound(L"sound/shot04.wav");
        }
    }
    if (frame >= 100) offFieldRemoval = true;
}

void WingEye3::OnErase() {
    WingEyeBase::OnErase();
    DropItems(15, x, y);
}

FallShot::FallShot(Angle& heading, float speed, float x, float y) : SimpleShot(heading, 30, x, y) {
    vx = speed * heading.GetCos();
    vy = speed * heading.GetSin();
}

void FallShot::Update() {
    Shot::Update();
    // Tested before adding, so vy ends at most 0.04 above the limit; vx never changes.
    if (vy <= 3.2f) vy += 0.04f;
}

RotShot::RotShot(Angle& heading, bool clockwise, float x, float y)
    : AngleShot(heading, 3.5f, kFirstKind, x, y), turnStep(clockwise ? 1.0f : -1.0f) {
    const ShotImageBank& bank = ShotImageBank::GetInstance();
    currentColour = bank.GetBullet(kFirstKind).image;
    nextColour = bank.GetBullet(kFirstKind + 1).image;
}

void RotShot::Update() {
    AngleShot::Update();
    // Until frame 50 the velocity is rebuilt at 3.5 along the new heading, so the pixel added at
    // frame 32 lasts one step. The gains from frame 64 on stay: 4.5, then 5.5 at 96.
    if (frame < 50) {
        SetAngle(heading + turnStep);
        vx = 3.5f * heading.GetCos();
        vy = 3.5f * heading.GetSin();
    }
    if (frame % 32 == 0) {
        vx += heading.GetCos();
        vy += heading.GetSin();
        colourIndex = (colourIndex + 1) % kColours;
        currentColour = nextColour;
        nextColour = ShotImageBank::GetInstance().GetBullet(kFirstKind + colourIndex).image;
    }
}

// Turned by heading + 90 degrees; the heading's forms stay as the simulation left them.
void RotShot::Draw(Vesk::Game::Graphics2D* graphics) {
    Angle turned = heading;
    // (a, b) is the cosine and sine of the turned angle: cos(h + 90) = -sin h and sin(h + 90) =
    // cos h.
    const float a = -turned.GetSin();
    const float b = turned.GetCos();
    if (currentColour) currentColour->DrawTransformed(graphics->GetAccepter(), x, y, a, b, false);
    // 0 just after a swap, 127 at 16 and 247 at 31, so the next image is almost opaque when it
    // becomes the base.
    graphics->SetAlpha(std::clamp(frame % 32 * 255 / 32, 0, 255));
    if (nextColour) nextColour->DrawTransformed(graphics->GetAccepter(), x, y, a, b, false);
    graphics->SetAlpha(255);
}

void RotShot::AddToHash(StateHash& hash) const {
    AngleShot::AddToHash(hash);
    hash.AddAngle("turnStep", turnStep);
    hash.Add("colourIndex", colourIndex);
}

RotShot2::RotShot2(Angle& heading, float speed, int32_t bulletKind, float turn, float x, float y)
    : AngleShot(heading, speed, bulletKind, x, y), turn(turn) {}

void RotShot2::Update() {
    AngleShot::Update();
    // 0.2 degrees a step at speed 2.7 traces a circle of radius about 770, closed after 1800
    // steps.
    Angle step(turn);
    SetAngle(heading + step);
    vx = speed * heading.GetCos();
    vy = speed * heading.GetSin();
}

void RotShot2::AddToHash(StateHash& hash) const {
    AngleShot::AddToHash(hash);
    hash.Add("turn", turn);
}

} // namespace Stage1Classes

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

struct UenemyEntry {
    float x;
    int32_t direction;
};

constexpr UenemyEntry kUenemies[] = {
    {184, +1}, {476, -1}, {376, -1}, {54, +1}, {270, +1}, {320, -1}, {84, -1},
    {406, +1}, {94, -1},  {340, -1}, {49, +1}, {436, -1}, {488, -1}, {64, +1},
};

constexpr Stage1Classes::Exhibit::Spawn kExhibits[] = {
    {.x = 531, .y = 30, .vx = -2.5f, .vy = 1.7f},
    {.x = -5, .y = 13, .vx = 2.5f, .vy = 1.7f},
    {.x = 531, .y = 40, .vx = -2.5f, .vy = 1.7f},
};

struct WingEye3Entry {
    float x;
    float vy;
    // On EASY; 18 more for each difficulty level above.
    int32_t hp;
    int32_t waitAfter;
};

constexpr WingEye3Entry kWingEyes[] = {
    {.x = 80, .vy = 5.8f, .hp = 150, .waitAfter = 120},
    {.x = 426, .vy = 3.2f, .hp = 150, .waitAfter = 230},
    {.x = 360, .vy = 4.5f, .hp = 180, .waitAfter = 30},
    {.x = 161, .vy = 5.0f, .hp = 180, .waitAfter = 460},
};

} // namespace

Stage1::Stage1() {
    RegisterEnemyImages();
    sky = Vesk::MakePtr<Vesk::Game::FileImage>(L"img/夜空.png");
    clouds = Vesk::MakePtr<Vesk::Game::FileImage>(L"img/雲.png");
}

// Six from the left, then six from the right.
void Stage1::firstWave() {
    // Each half takes 6 * 20 + 35 = 155 steps, so one call takes 310.
    for (int32_t i = 0; i < 6; ++i) {
        AddEnemy(new Stage1Classes::firstEnem(+1, 94, -10));
        Wait(20);
    }
    Wait(35);
    for (int32_t i = 0; i < 6; ++i) {
        AddEnemy(new Stage1Classes::firstEnem(-1, 446, -10));
        Wait(20);
    }
    Wait(35);
}

// After OpenStage the waits add up to 620 + 550 + 325 + 840 = 2335 steps. An exception leaving
// this function would end the program, as it is noexcept.
void Stage1::Run() noexcept {
    OpenStage(*this, kOpening);
    firstWave();
    firstWave();
    for (const UenemyEntry& u : kUenemies) {
        AddEnemy(new Stage1Classes::Uenemy(u.direction, u.x));
        Wait(25);
    }
    Wait(200);
    for (int32_t i = 0; i < 3; ++i) {
        for (const Stage1Classes::Exhibit::Spawn& spawn : kExhibits) {
            AddEnemy(new Stage1Classes::Exhibit(spawn));
            Wait(25);
        }
    }
    Wait(100);
    for (const WingEye3Entry& w : kWingEyes) {
        AddEnemy(new Stage1Classes::WingEye3(18 * GetDifficulty() + w.hp, w.x, -10, w.vy));
        Wait(w.waitAfter);
    }
    Finish();
}

void Stage1::DrawBackground(Vesk::Game::Graphics3D* graphics) {
    DrawStage1Background(graphics, sky, clouds, gamePanel->frame);
}

STGScene* Stage1::CreateNext() {
    return new BossH1_1;
}

} // namespace Qor
