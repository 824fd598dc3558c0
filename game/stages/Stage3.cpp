/*
 * Runs the timeline of one stage, from the shared opening to the hand-over to Boss3_1. Run adds
 * enemies and waits; each enemy then acts by its own frame count, firing at multiples of some
 * number of steps. Several stay invincible, or exempt from removal outside the field, until they
 * are well inside it. Random numbers come from gamePanel->NextUniform, so spawn order, firing
 * order and the alive tests before a draw all shape what follows in a run.
 */
#include "game/stages/Stage3.h"

#include "framework/game/image/FileImage.h"
#include "game/app/data/SoundHelpers.h"
#include "game/bosses/boss3/Boss3_1.h"
#include "game/engine/EnemyVanishEffect.h"
#include "game/engine/GamePanel.h"
#include "game/engine/Player.h"
#include "game/engine/StateHash.h"
#include "game/stages/DrawStage3Tunnel.h"
#include "game/stages/DropErase.h"
#include "game/stages/StageOpening.h"
#include "game/stages/WhiteEffect.h"

namespace Qor {

namespace {

// The opening table holds this function rather than an effect, so the flash is made only when
// OpenStage reaches it.
Effect* makeFlash() {
    return new Stage3Classes::WhiteEffect;
}

constexpr StageOpening kOpening = {
    .clearShots = false,
    .makeFlash = makeFlash,
    .music = L"sound/理(3面道中).ogg",
    .musicTrack = 5,
    .scenarioMember = L"text/04：Stage3.txt",
    .scenarioPath = L"シナリオ/04：Stage3.txt",
    .secondWait = 120,
};

constexpr float kTunnelFar = 1200.0f;

// The field's centre, which the flames circle.
constexpr float kCentreX = 270.0f;
constexpr float kCentreY = 299.0f;

} // namespace

Stage3::Stage3() {
    RegisterEnemyImages();
    backdrop = Vesk::MakePtr<Vesk::Game::FileImage>(L"img/渦.png");
}

void Stage3::Run() noexcept {
    using namespace Stage3Classes;
    // Takes 220 steps, 100 inside OpenStage and the 120 of secondWait.
    OpenStage(*this, kOpening);
    AddEnemy(new FastEnemy(
        {.x = 270, .y = -4, .vx = 0, .vy = 5, .bulletKind = 39, .ringBaseAngle = 90}));
    Wait(50);
    AddEnemy(new FastEnemy(
        {.x = 490, .y = 602, .vx = 0, .vy = -5, .bulletKind = 39, .ringBaseAngle = -90}));
    AddEnemy(new FastEnemy(
        {.x = 50, .y = 602, .vx = 0, .vy = -5, .bulletKind = 39, .ringBaseAngle = -90}));
    Wait(100);
    AddEnemy(new FastEnemy(
        {.x = 541, .y = 299, .vx = -5, .vy = 0, .bulletKind = 11, .ringBaseAngle = 180}));
    // Flies right with a base of 180. That matches a base of 0, since 180 is a multiple of each
    // ring gap: 90, 60 or 45 degrees.
    AddEnemy(new FastEnemy(
        {.x = -1, .y = 99, .vx = 5, .vy = 0, .bulletKind = 11, .ringBaseAngle = 180}));
    Wait(60);
    // The base angle is close to the direction of flight: atan2(3.9, -3.5) is about 132 degrees.
    AddEnemy(new FastEnemy(
        {.x = 541, .y = -4, .vx = -3.5f, .vy = 3.9f, .bulletKind = 44, .ringBaseAngle = 131.8f}));
    Wait(60);
    AddEnemy(new FastEnemy(
        {.x = -1, .y = -4, .vx = 3.5f, .vy = 3.9f, .bulletKind = 44, .ringBaseAngle = 48.2f}));
    Wait(100);
    AddEnemy(new Spiralenem(74, -10));
    AddEnemy(new Spiralenem(466, -10));
    // The needles turn upwards at age 521, so the first line of eyes comes in as they leave.
    Wait(520);
    // Eleven eyes cross from each side, the last three from the left sharing their steps with the
    // first three from the right; the three loops take 570 steps.
    for (int k = 0; k < 8; ++k) {
        AddEnemy(new Curten(-6, 71, 2.8f));
        Wait(30);
    }
    for (int k = 0; k < 3; ++k) {
        AddEnemy(new Curten(-6, 71, 2.8f));
        AddEnemy(new Curten(546, 151, -2.8f));
        Wait(30);
    }
    for (int k = 0; k < 8; ++k) {
        AddEnemy(new Curten(546, 151, -2.8f));
        Wait(30);
    }
    Wait(160);
    AddEnemy(new LastDark(270, 1));
    Wait(650);
    // On a circle of 345.2 about the centre, each heading for it; spawn order fixes their draws.
    for (int i = 0; i < 6; ++i) {
        Angle place(60.0f * float(i));
        // The opposite of place, so the flame flies inward: the first starts at x 615.2, y 299 and
        // heads along 180 degrees.
        const Angle heading(60.0f * float(i) + 180.0f);
        AddEnemy(new Kagome(heading, kCentreX + 345.2f * place.GetCos(),
                            kCentreY + 345.2f * place.GetSin()));
    }
    Wait(1200);
    Finish();
}

void Stage3::DrawBackground(Vesk::Game::Graphics3D* graphics) {
    // The camera is set before the tunnel is drawn through it.
    SetStage3TunnelCamera(graphics, kTunnelFar);
    DrawStage3Tunnel(graphics, backdrop, Stage3TunnelScroll(gamePanel->frame), 0.0f,
                     kTunnelFarBlack);
}

STGScene* Stage3::CreateNext() {
    return new Boss3_1;
}

namespace Stage3Classes {

FastEnemy::FastEnemy(const Spawn& spawn)
    : WingEyeBase(50, spawn.x, spawn.y), bulletKind(spawn.bulletKind),
      ringBaseAngle(spawn.ringBaseAngle), ringCount(4 + 2 * GetDifficulty()) {
    vx = spawn.vx;
    vy = spawn.vy;
    invincible = true;
}

void FastEnemy::Update() {
    WingEyeBase::Update();
    // By now the eye has flown 35 to 50 pixels in from its edge, so it is not removed at the
    // start.
    if (frame == 10) offFieldRemoval = true;
    if (frame == 20) invincible = false;
    // Rings start at age 10, while the eye is still invincible. An eye no longer alive takes no
    // draw.
    if (!alive || frame % 10 != 0) return;
    const float u = gamePanel->NextUniform();
    for (int32_t i = 0; i < ringCount; ++i) {
        // One draw turns the whole ring by up to 90 degrees, so the gaps between its bullets stay
        // equal.
        Angle heading(float(360 * i) / float(ringCount) + ringBaseAngle + 90.0f * u);
        AddAngleShot(heading, 2.5f, bulletKind, 10, x, y);
        PlaySound(L"sound/shot02.wav");
    }
}

void FastEnemy::OnErase() {
    DropErase(*this, 8);
}

void FastEnemy::AddToHash(StateHash& hash) const {
    WingEyeBase::AddToHash(hash);
    hash.Add("bulletKind", bulletKind);
    hash.Add("ringBaseAngle", ringBaseAngle);
    hash.Add("ringCount", ringCount);
}

Spiralenem::Spiralenem(float x, float y) : NeedleBase(350, 1, x, y) {
    vy = 1.4f;
    const float u = gamePanel->NextUniform();
    phase = 60.0f * u;
}

void Spiralenem::Update() {
    Enemy::Update();
    // At 1.4 a step for 110 steps, the needle stops near y 144.
    if (frame == 110) vy = 0.0f;
    // A volley every 7, 6 or 5 steps by difficulty, which makes 58, 67 or 81 volleys in all.
    if (alive && frame >= 140 && frame <= 540 && frame % (7 - GetDifficulty()) == 0) {
        // Two crosses turning against each other.
        for (int i = 0; i < 4; ++i) {
            Angle first(phase + 90.0f * float(i));
            AddAngleShot(first, 2.2f, 9, 15, x, y);
            Angle second(90.0f - phase + 90.0f * float(i));
            AddAngleShot(second, 2.7f, 9, 15, x, y);
            // Advanced inside the loop, so the arms are not quite square: from phase 10 the first
            // cross fires at 10, 103, 196 and 289 degrees, the second at 80, 167, 254 and 341.
            phase += 3.0f;
        }
        PlaySound(L"sound/shot01.wav");
    }
    // Out of the top, and gone once past it.
    if (frame >= 521) {
        vy = -3.0f;
        offFieldRemoval = true;
    }
}

void Spiralenem::OnErase() {
    DropErase(*this, 8);
}

void Spiralenem::AddToHash(StateHash& hash) const {
    NeedleBase::AddToHash(hash);
    hash.Add("phase", phase);
}

Curten::Curten(float x, float y, float vx) : WingEyeBase(30, x, y) {
    this->vx = vx;
    invincible = true;
}

void Curten::Update() {
    WingEyeBase::Update();
    if (frame == 10) offFieldRemoval = true;
    // By now the eye is about 157 pixels in from its starting edge.
    if (frame == 56) invincible = false;
    if (!alive || frame % 9 != 0) return;
    const int32_t shots = 1 + GetDifficulty();
    for (int32_t k = 0; k < shots; ++k) {
        // A draw for each bullet, so difficulty also changes how many numbers a run uses. The
        // heading falls between 30 and 150 degrees, always downwards.
        const float u = gamePanel->NextUniform();
        Angle heading(30.0f + 120.0f * u);
        AddAngleShot(heading, 2.2f, 166, 10, x, y);
        PlaySound(L"sound/shot01.wav");
    }
}

void Curten::OnErase() {
    DropErase(*this, 4);
}

LastDark::LastDark(float x, float y) : DarkBallBase(650, x, y) {
    vy = 1.7f;
    invincible = true;
}

void LastDark::Update() {
    Enemy::Update();
    // 1.7 a step for 100 steps brings the ball from y 1 to about 171.
    if (frame == 100) {
        vy = 0.0f;
        invincible = false;
        if (alive) DropItems(70, x, y);
    }
    // The multiples of 9 from 144 to 495.
    if (alive && frame >= 140 && frame < 500 && frame % 9 == 0) {
        const float u = gamePanel->NextUniform();
        const int32_t n = 30 + 10 * GetDifficulty();
        for (int32_t i = 0; i < n; ++i) {
            // Rings of 30, 40 or 50 bullets, 12, 9 or 7.2 degrees apart, each turned as a whole by
            // one draw.
            const Angle heading(30.0f * u + float(360 * i) / float(n));
            gamePanel->AddEnemyShot(new chnShot(turn, heading, x, y));
            PlaySound(L"sound/shot01.wav");
        }
        turn = !turn;
    }
    // Out of the top, and gone once past it.
    if (frame == 500) {
        vy = -2.3f;
        offFieldRemoval = true;
    }
}

void LastDark::OnErase() {
    DropErase(*this, 20);
}

void LastDark::AddToHash(StateHash& hash) const {
    DarkBallBase::AddToHash(hash);
    hash.Add("turn", turn);
}

chnShot::chnShot(bool turn, const Angle& heading, float x, float y)
    : SimpleShot(heading, 79, x, y), nextKind(turn ? 70 : 75), nextHeading(heading) {
    vx = 3.2f * this->heading.GetCos();
    vy = 3.2f * this->heading.GetSin();
    const Angle quarter(45.0f);
    if (turn) {
        Angle half = quarter;
        nextHeading += half;
    } else {
        nextHeading -= quarter;
    }
}

void chnShot::Update() {
    Shot::Update();
    // A bullet gone before age 50 leaves no successor; one that lasts has flown about 160 pixels
    // and passes on its place.
    if (frame != 50 || !alive) return;
    AddAngleShot(nextHeading, 1.9f, nextKind, 0, x, y);
    Erase();
}

void chnShot::AddToHash(StateHash& hash) const {
    SimpleShot::AddToHash(hash);
    hash.Add("nextKind", nextKind);
    hash.AddAngle("nextHeading", nextHeading);
}

Kagome::Kagome(const Angle& heading, float x, float y) : FireBase(900, x, y), heading(heading) {
    vx = 2.4f * this->heading.GetCos();
    vy = 2.4f * this->heading.GetSin();
}

// The steps' order matters: at age 100 the aimed shots leave from the circle, and at 700 the
// flame is placed on it once more before it leaves.
void Kagome::Update() {
    Enemy::Update();
    // Runs before circle(), so these shots leave from the place and heading of the step before,
    // while the fan below uses the new ones.
    if (alive && frame % 6 == 0) fireSpread();
    if (frame >= 100 && circling) circle();
    if (alive && frame % 15 == 0) fireFan();
    // Ends the flight inward; from age 100 circle() sets the place directly.
    if (frame == 76) {
        vx = 0.0f;
        vy = 0.0f;
    }
    if (alive && frame % 100 == 0) fireAimed();
    if (frame == 700) leave();
}

// Two fast shots 60 degrees either side of the heading, of a kind from 32 to 47.
void Kagome::fireSpread() {
    // Four draws each add one binary digit or not, so the 16 kinds are equally likely: 0.7, 0.2,
    // 0.6 and 0.1 give 32 + 8 + 2 = 42. All four are taken every time, whatever they give.
    const float u8 = gamePanel->NextUniform();
    if (u8 >= 0.5f) bulletKind += 8;
    const float u4 = gamePanel->NextUniform();
    if (u4 >= 0.5f) bulletKind += 4;
    const float u2 = gamePanel->NextUniform();
    if (u2 >= 0.5f) bulletKind += 2;
    const float u1 = gamePanel->NextUniform();
    if (u1 >= 0.5f) bulletKind += 1;
    const Angle side(60.0f);
    Angle right = heading;
    Angle offset = side;
    right += offset;
    AddAngleShot(right, 10.0f, bulletKind, 0, x, y);
    Angle left = heading;
    left -= side;
    AddAngleShot(left, 10.0f, bulletKind, 0, x, y);
    PlaySound(L"sound/shot03.wav");
    // Without this the next volley would add its digits to the last one's kind.
    bulletKind = 32;
}

// A degree a step anticlockwise, on the circle of 177.244 about the centre, facing it.
void Kagome::circle() {
    heading -= Angle(1.0f);
    Angle back(180.0f);
    // Heading points at the centre, so its opposite gives the flame's place on the circle. The
    // first flame goes from 180 to 179 at age 100 and is put at about x 447.2, y 295.9.
    Angle from = heading + back;
    x = kCentreX + 177.244f * from.GetCos();
    y = kCentreY + 177.244f * from.GetSin();
}

// 30 shots over 116 degrees, pointing away from the centre.
void Kagome::fireFan() {
    for (int i = 0; i < 30; ++i) {
        // Offsets run from 120 to 236 degrees, so the middle of the fan lies at 178, nearly
        // opposite the heading.
        Angle offset(120.0f + 4.0f * float(i));
        Angle shot = heading + offset;
        AddAngleShot(shot, 10.0f, 63, 0, x, y);
    }
}

void Kagome::fireAimed() {
    const Player* player = gamePanel->player;
    // Without a player there are neither shots nor sound.
    if (!player) return;
    const int32_t n = 1 + GetDifficulty();
    for (int32_t j = 0; j < n; ++j) {
        Angle aim(player->x - x, player->y - y, false);
        // The shots share one aim and spread out by speed: 1.0, 1.6 and 2.2 on the highest
        // difficulty.
        AddAngleShot(aim, 1.0f + 0.6f * float(j), 27, 0, x, y);
    }
    PlaySound(L"sound/shot07.wav");
}

// Straight out, away from the centre, scattering items.
void Kagome::leave() {
    offFieldRemoval = true;
    // Stops circle() from placing the flame, which lets the outward velocity carry it off. Heading
    // then stays fixed for the spreads and fans it still fires.
    circling = false;
    vx = -5.0f * heading.GetCos();
    vy = -5.0f * heading.GetSin();
    if (alive) DropItems(16, x, y);
}

void Kagome::OnErase() {
    DropErase(*this, 50);
}

void Kagome::AddToHash(StateHash& hash) const {
    FireBase::AddToHash(hash);
    hash.AddAngle("heading", heading);
    hash.Add("bulletKind", bulletKind);
    hash.Add("circling", circling);
}

} // namespace Stage3Classes

} // namespace Qor
