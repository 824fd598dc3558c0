/*
 * Drives the enemies, bullets and effects of the first half of stage 2 by their age in frames.
 * Each Update runs the base step, stops if that ended the sprite, then picks moves and volleys by
 * frame number. Control passes along chains: a magic circle summons a flame whose shots brake and
 * relaunch, and a big eye opens a wheel of lasers that steer themselves. Sprites watch each other
 * through shared records that empty when the other is gone. Random values come from the panel's
 * one generator, so the number and order of draws matter.
 */
#include "game/stages/Stage2Classes.h"

#include <algorithm>
#include <cmath>

#include "framework/game/graphics/Graphics2D.h"
#include "framework/game/image/DivImage.h"
#include "game/app/data/ImageRegistry.h"
#include "game/app/data/SoundHelpers.h"
#include "game/engine/GamePanel.h"
#include "game/engine/Player.h"
#include "game/engine/StateHash.h"
#include "game/stages/ByDifficulty.h"
#include "game/stages/DropErase.h"
#include "game/stages/EnemySheets.h"
#include "game/stages/FadeOutEffect.h"

namespace Qor {

namespace Stage2Classes {

namespace {

constexpr wchar_t kShotSound[] = L"sound/shot02.wav";
constexpr wchar_t kLaserSound[] = L"sound/shot07.wav";
constexpr wchar_t kRelaunchSound[] = L"sound/shot10.wav";
// The spinners' orbit.
constexpr float kOrbitRadius = 100.0f;
// The F-shots brake to a stop over this many steps.
constexpr int32_t kBrakeSteps = 30;
// Must stay the negated reciprocal of kBrakeSteps; if the step count alone were raised, the shots
// would start to fly backward before they stop.
constexpr float kBrake = -1.0f / 30.0f;

// heading turned by degrees; a negative turn subtracts the angle of its size.
Angle turned(Angle heading, float degrees) {
    if (degrees < 0.0f) {
        heading -= Angle(-degrees);
        return heading;
    }
    Angle turn(degrees);
    heading += turn;
    return heading;
}

// The angle shot of the stage's volleys, starting offset pixels out along its heading.
void fireFrom(Sprite& from, Angle heading, float speed, int32_t kind, int32_t delay, float offset) {
    const float x = from.x + offset * heading.GetCos();
    const float y = from.y + offset * heading.GetSin();
    from.AddAngleShot(heading, speed, kind, delay, x, y);
}

// One speed of a volley: its bullets start offset pixels out.
struct Row {
    float speed, offset;
};
constexpr Row kSpreadRows[] = {{.speed = 3.0f, .offset = 12.0f},
                               {.speed = 2.5f, .offset = 10.0f},
                               {.speed = 3.5f, .offset = 14.0f}};
constexpr Row kNeedleRows[] = {{.speed = 1.0f, .offset = 10.0f},
                               {.speed = 1.2f, .offset = 12.0f},
                               {.speed = 1.4f, .offset = 14.0f}};

// Both spinners' volley: 3, 6 or 9 bullets at the player and 10 degrees to either side.
void fireSpread(Sprite& from) {
    const Angle a = AimAtPlayer(from);
    const int32_t rows = ByDifficulty(from, 1, 2, 3);
    for (int32_t r = 0; r < rows; ++r) {
        for (const float turn : {0.0f, 10.0f, -10.0f})
            fireFrom(from, turn == 0.0f ? a : turned(a, turn), kSpreadRows[r].speed, 17, 10,
                     kSpreadRows[r].offset);
    }
    PlaySound(kShotSound);
}

// (cx, cy) + 100 × the orbit's direction.
void onOrbit(Sprite& sprite, Angle& orbit, float cx, float cy) {
    sprite.x = cx + kOrbitRadius * orbit.GetCos();
    sprite.y = cy + kOrbitRadius * orbit.GetSin();
}

} // namespace

Spin1::Spin1(float x, float y, bool leftSide) : SpinSpinBase(10, x, y), leftSide(leftSide) {
    vy = 8.0f;
}

void Spin1::Update() {
    SpinSpinBase::Update();
    if (!alive) return;
    // The centre is chosen so that the orbit starts at the spinner's own position: from x 170 on
    // the left side it is 70, and 70 + 100 at angle 0 gives 170 again. Another start angle would
    // make the spinner jump.
    if (frame == 20) {
        centreX = leftSide ? x - kOrbitRadius : x + kOrbitRadius;
        centreY = y;
        vy = 0.0f;
        offFieldRemoval = true;
        orbit = leftSide ? Angle() : Angle(180.0f);
    }
    if (frame >= 21 && frame <= 49) {
        // 29 steps of 3 degrees make 87, which puts it almost straight below the centre and moving
        // nearly level, so the sideways exit at frame 50 continues the curve.
        orbit = turned(orbit, leftSide ? 3.0f : -3.0f);
        onOrbit(*this, orbit, centreX, centreY);
    }
    if (frame == 40) fireSpread(*this);
    if (frame == 50) vx = leftSide ? -8.0f : 8.0f;
}

void Spin1::OnErase() {
    DropErase(*this, 2);
}

void Spin1::AddToHash(StateHash& hash) const {
    SpinSpinBase::AddToHash(hash);
    hash.Add("leftSide", leftSide);
    hash.Add("centreX", centreX);
    hash.Add("centreY", centreY);
    hash.AddAngle("orbit", orbit);
}

Spin2::Spin2(float x, float y, float vx, bool reverse) : SpinSpinBase(15, x, y), reverse(reverse) {
    this->vx = vx;
}

void Spin2::Update() {
    SpinSpinBase::Update();
    if (!alive) return;
    // The start point and vx passed in must bring the spinner to (270, 50), the top of the circle,
    // by now; otherwise it jumps onto the orbit.
    if (frame == 35) {
        orbit = Angle(-90.0f);
        vx = 0.0f;
        vy = 0.0f;
        offFieldRemoval = true;
    }
    // 119 steps of 3 degrees make 357, so it leaves from about where it joined. The exit's
    // direction follows reverse, not the entry's vx, so callers must keep the two in agreement.
    if (frame >= 36 && frame <= 154) {
        orbit = turned(orbit, reverse ? -3.0f : 3.0f);
        onOrbit(*this, orbit, 270.0f, 150.0f);
    }
    if (frame == 35 || frame == 65 || frame == 95 || frame == 125) fireSpread(*this);
    if (frame == 155) vx = reverse ? -8.0f : 8.0f;
}

void Spin2::OnErase() {
    DropErase(*this, 2);
}

void Spin2::AddToHash(StateHash& hash) const {
    SpinSpinBase::AddToHash(hash);
    hash.AddAngle("orbit", orbit);
    hash.Add("reverse", reverse);
}

Ball1::Ball1(float x, float y) : DarkBallBase(350, x, y) {}

void Ball1::Update() {
    DarkBallBase::Update();
    if (!alive) return;
    // The heading first serves as the phase of the descent: 50 turns of 1.8 degrees make 90, where
    // the sine is 1 and y is 200 - 29 = 171. From frame 50 it is the laser direction, so the aim
    // has to be taken after this block.
    if (frame <= 50) {
        heading = turned(heading, 1.8f);
        x = 270.0f;
        y = 200.0f * heading.GetSin() - 29.0f;
    }
    if (frame == 50) offFieldRemoval = true;
    if (frame == 50 || frame == 140) heading = AimAtPlayer(*this);
    // Frames 50 to 81 are 32 steps, and 32 × 11.25 is 360: one full turn starting at the player.
    if (frame >= 50 && frame <= 81) sweep(11.25f);
    if (frame >= 140 && frame <= 171) sweep(-11.25f);
    if (frame == 210) vy = 3.0f;
}

// On EASY every other step fires; the heading turns on every one.
void Ball1::sweep(float turn) {
    if (GetDifficulty() != 0 || frame % 2 == 0) {
        gamePanel->AddEnemyShot(new AngleLaser(x, y, 10.0f, 200.0f, 4.0f, heading));
        PlaySound(kLaserSound);
    }
    heading = turned(heading, turn);
}

void Ball1::OnErase() {
    DropErase(*this, 20);
}

void Ball1::AddToHash(StateHash& hash) const {
    DarkBallBase::AddToHash(hash);
    hash.AddAngle("heading", heading);
}

Fire1::Fire1(float x, float y) : FireBase(30, x, y) {
    vy = 3.5f;
}

void Fire1::Update() {
    FireBase::Update();
    if (!alive) return;
    if (frame == 60) offFieldRemoval = true;
    // Steps that do not fire return before any draw. The multiples between 61 and 139 give 6 shots
    // on EASY, 10 on NORMAL and 39 on HARD.
    if (frame < 61 || frame > 139 || frame % ByDifficulty(*this, 12, 8, 2) != 0) return;
    const float u1 = gamePanel->NextUniform();
    // Up to 90 degrees to either side of the aim; a draw of 0.75 turns it by 45. The draws stand
    // in separate statements because C++ leaves their order within one expression open.
    const float o = 180.0f * u1 - 90.0f;
    const float u2 = gamePanel->NextUniform();
    const float s = ByDifficulty(*this, 1.2f, 1.2f, 1.6f) + 0.6f * u2;
    Angle heading = turned(AimAtPlayer(*this), o);
    AddAngleShot(heading, s, 146, 0, x, y);
}

void Fire1::OnErase() {
    DropErase(*this, 1);
}

Needle1::Needle1(float x, float y) : NeedleBase(80, 2, x, y) {
    vy = 2.0f;
}

void Needle1::Update() {
    NeedleBase::Update();
    if (!alive) return;
    if (frame == 50) offFieldRemoval = true;
    if (frame != 50 && frame != 130 && frame != 210) return;
    const int32_t n = GetDifficulty() == 0 ? 24 : 32;
    const float step = 360.0f / float(n);
    const float u = gamePanel->NextUniform();
    // Shifts the ring by up to one gap, which is 15 degrees for 24 needles and 11.25 for 32. The
    // rows share the shift, so needles on one heading fly in line.
    const float phase = u * step;
    const int32_t rows = ByDifficulty(*this, 2, 2, 3);
    for (int32_t k = 1; k <= n; ++k) {
        const Angle heading(phase + float(k) * step);
        for (int32_t r = 0; r < rows; ++r)
            fireFrom(*this, heading, kNeedleRows[r].speed, 71, 20, kNeedleRows[r].offset);
    }
    PlaySound(kShotSound);
}

void Needle1::OnErase() {
    DropErase(*this, 8);
}

Fire2::Fire2(float x, float y, bool aimed) : FireBase(80, x, y), aimed(aimed) {}

void Fire2::Update() {
    FireBase::Update();
    if (!alive) return;
    if (frame >= 1 && frame <= 49) {
        const int32_t count = aimed ? 2 : ByDifficulty(*this, 2, 3, 4);
        for (int32_t i = 0; i < count; ++i) {
            const float u = gamePanel->NextUniform();
            Angle heading(360.0f * u);
            // A shot laid at flame age f relaunches at its own age 80 - f, so they all set off
            // together near flame age 80: laid at 1 it waits 79 steps, laid at 49 it waits 31.
            // Spraying longer would push that wait below the 30 braking steps.
            Shot* shot = aimed ? static_cast<Shot*>(new FShot1(heading, 80 - frame, x, y))
                               : new FShot2(heading, 80 - frame, x, y);
            gamePanel->AddEnemyShot(shot);
        }
        if (frame % 3 == 0) PlaySound(kShotSound);
    }
    if (frame == 150) {
        AddEffect(new FadeOutEffect(x, y, 1, flame, 20));
        Erase();
    }
}

void Fire2::OnErase() {
    DropErase(*this, 7);
}

void Fire2::AddToHash(StateHash& hash) const {
    FireBase::AddToHash(hash);
    hash.Add("aimed", aimed);
}

FShot::FShot(Angle& heading, int32_t relaunchAge, float x, float y)
    : SimpleShot(heading, 33, x, y), relaunchAge(relaunchAge) {
    // The speed is drawn while the shot is being built, so gamePanel must already be usable here,
    // and creating a shot uses up a draw.
    const float u = gamePanel->NextUniform();
    const float s = 2.0f + 4.0f * u;
    vx = s * this->heading.GetCos();
    vy = s * this->heading.GetSin();
    ax = vx * kBrake;
    ay = vy * kBrake;
}

void FShot::Update() {
    SimpleShot::Update();
    if (!alive) return;
    if (frame < kBrakeSteps) {
        vx += ax;
        vy += ay;
    } else if (frame == kBrakeSteps) {
        // Set to zero outright, since repeated float cuts need not end at exactly zero and a
        // remainder would let the shot creep.
        vx = 0.0f;
        vy = 0.0f;
    }
    // Comes after the braking so that a relaunch at age 30 is not zeroed again. At a lower age the
    // old brake would go on working against the new velocity.
    if (frame == relaunchAge) relaunch();
}

void FShot::AddToHash(StateHash& hash) const {
    SimpleShot::AddToHash(hash);
    hash.Add("ax", ax);
    hash.Add("ay", ay);
    hash.Add("relaunchAge", relaunchAge);
}

void FShot1::relaunch() {
    SetKind(36);
    const float u1 = gamePanel->NextUniform();
    const float o = 30.0f * u1 - 15.0f;
    Angle toward = turned(AimAtPlayer(*this), o);
    const float u2 = gamePanel->NextUniform();
    const float s = 2.0f + u2;
    vx = s * toward.GetCos();
    vy = s * toward.GetSin();
}

void FShot2::relaunch() {
    SetKind(46);
    const float u1 = gamePanel->NextUniform();
    // Up to 45 degrees off the spawn heading. The speed below starts at 1.3 and reaches 2.9 on
    // EASY, 3.5 on NORMAL and 4.1 on HARD.
    const float o = 90.0f * u1 - 45.0f;
    Angle outward = turned(spawnHeading, o);
    const float u2 = gamePanel->NextUniform();
    const float s = 1.3f + u2 * ByDifficulty(*this, 1.6f, 2.2f, 2.8f);
    vx = s * outward.GetCos();
    vy = s * outward.GetSin();
    PlaySound(kRelaunchSound);
}

void FShot2::AddToHash(StateHash& hash) const {
    FShot::AddToHash(hash);
    hash.AddAngle("spawnHeading", spawnHeading);
}

Circle1::Circle1(bool aimed, float x, float y) : Effect(x, y, 0), aimed(aimed) {
    Vesk::Ptr<Vesk::Game::Image> sheet = ImageRegistry::GetInstance().Find(kMagicCircleSheetId);
    // Without the sheet the image stays empty and Draw shows nothing, but Update still summons the
    // flame.
    if (sheet) image = Vesk::MakePtr<Vesk::Game::DivImage>(sheet, 0u, 0u, 64u, 64u);
}

void Circle1::Update() {
    Sprite::Update();
    if (!alive) return;
    if (frame == 60) {
        Fire2* fire = new Fire2(x, y - 10.0f, aimed);
        // Keeps the flame's shared record instead of the flame itself: the check below can still
        // read its owner field once the flame is gone, when a bare pointer would dangle.
        flame = fire->GetEnemyInfo();
        AddEnemy(fire);
    }
    if (frame >= 61 && !(flame && flame->owner)) Erase();
}

void Circle1::Draw(Vesk::Game::Graphics2D* graphics) {
    if (!image) return;
    graphics->blend = Vesk::Game::kBlendAdditive;
    // Gains 10 per step up to 200 at frame 20, the same frame at which the scale has shrunk from 2
    // to 1.
    graphics->SetAlpha(frame < 20 ? std::clamp(frame * 200 / 20, 0, 255) : 200);
    const float scale = std::max(2.0f - 0.05f * float(frame), 1.0f);
    image->DrawRotated(graphics->GetAccepter(), x, y, float(frame) * 0.05f, scale, false);
    graphics->SetAlpha(255);
    graphics->blend = Vesk::Game::kBlendAlpha;
}

void Circle1::AddToHash(StateHash& hash) const {
    Effect::AddToHash(hash);
    hash.Add("flame", bool(flame && flame->owner));
    hash.Add("aimed", aimed);
}

BloodShot::BloodShot(Angle& heading, float speed, float x, float y)
    : AngleShot(heading, speed, 32, x, y) {
    acceleration = -speed / 30.0f;
}

void BloodShot::Update() {
    AngleShot::Update();
    if (!alive || frame != 70) return;
    AddEffect(new FadeOutEffect(x, y, kShotEffectLayer, image, 15));
    Erase();
}

// Adds 80, 120 or 200 bullets by difficulty, half of each kind, and 50 drops on all three. Bullets
// draw heading before speed, drops speed before heading; swapping either pair changes the pattern
// a given run of draws yields.
void Burst(Sprite& from, MakeBlood makeBlood) {
    const int32_t n = ByDifficulty(from, 40, 60, 100);
    const float m = ByDifficulty(from, 1.8f, 2.2f, 2.6f);
    for (const int32_t kind : {16, 146}) {
        for (int32_t i = 0; i < n; ++i) {
            const float u1 = from.gamePanel->NextUniform();
            Angle heading(360.0f * u1);
            const float u2 = from.gamePanel->NextUniform();
            const float s = 1.3f + u2 * m;
            from.AddAngleShot(heading, s, kind, 0, from.x, from.y);
        }
    }
    for (int32_t i = 0; i < 50; ++i) {
        const float u1 = from.gamePanel->NextUniform();
        const float s = 1.0f + 5.0f * u1;
        const float u2 = from.gamePanel->NextUniform();
        Angle heading(360.0f * u2);
        from.gamePanel->AddEnemyShot(makeBlood(heading, s, from.x, from.y));
    }
}

WingEye2::WingEye2(float x) : WingEyeBase(100, x, -29.0f) {
    vy = 1.6f;
}

void WingEye2::Update() {
    WingEyeBase::Update();
    // Volleys come at 60, 120, 180 and 240. Bullets on one heading with speeds rising by 0.3, from
    // 1.6 to 3.1 on HARD, stretch out into a column.
    if (!alive || frame <= 30 || frame % 60 != 0) return;
    const Angle a = AimAtPlayer(*this);
    const int32_t n = ByDifficulty(*this, 4, 5, 6);
    for (int32_t k = 0; k < n; ++k) {
        Angle heading = a;
        AddAngleShot(heading, 1.6f + 0.3f * float(k), 35, 0, x, y);
    }
    PlaySound(kShotSound);
    if (frame == 240) Erase();
}

void WingEye2::OnErase() {
    DropErase(*this, 10);
    Burst(*this, NewBlood<BloodShot>);
}

namespace {

constexpr float kLaserReach = 30.0f;

// The position of the enemy the record names, (0, 0) for none.
void ownerPosition(const Vesk::Ptr<EnemyInfo>& owner, float& x, float& y) {
    const Enemy* enemy = owner ? owner->owner : nullptr;
    x = enemy ? enemy->x : 0.0f;
    y = enemy ? enemy->y : 0.0f;
}

} // namespace

WELaser2::WELaser2(const Vesk::Ptr<EnemyInfo>& owner, const Angle& offset, int32_t laserKind)
    : PutLaser(0.0f, 0.0f, 30.0f, 400.0f, laserKind, 90, Angle()), owner(owner), offset(offset) {
    float ox, oy;
    ownerPosition(owner, ox, oy);
    aim = AimAtPlayer(*this, ox, oy);
    place(ox, oy);
}

// Covers a laser deleted without an Erase, while OnErase covers one that is erased but not yet
// deleted. Side spokes have no link.
WELaser2::~WELaser2() {
    if (link) link->laser = nullptr;
}

void WELaser2::place(float ownerX, float ownerY) {
    Angle spoke = aim + offset;
    baseX = ownerX + kLaserReach * spoke.GetCos();
    baseY = ownerY + kLaserReach * spoke.GetSin();
    SetAngle(spoke);
    const float half = 0.5f * length;
    x = baseX + half * heading.GetCos();
    y = baseY + half * heading.GetSin();
}

void WELaser2::Update() {
    PutLaser::Update();
    if (!alive) return;
    float ox, oy;
    ownerPosition(owner, ox, oy);
    // The angle from the aim to the player, seen from the eye. The offset is left out, so the
    // spokes of a wheel steer alike and keep their spacing.
    Angle d = AimAtPlayer(*this, ox, oy);
    d -= aim;
    if (frame == 90) PlaySound(kRelaunchSound);
    if (frame == 300 || !(owner && owner->owner)) {
        Erase();
        return;
    }
    const float cos = d.GetCos();
    const float sin = d.GetSin();
    // On target within about half a degree. The cosine test rules out a player straight behind,
    // where the sine is near zero too. Returning here skips place, so a moving eye would leave its
    // spokes behind until the next turn.
    if (cos > 0.0f && std::abs(sin) <= 0.01f) return;
    Angle turn(ByDifficulty(*this, 0.5f, 0.7f, 0.9f));
    if (sin > 0.0f)
        aim += turn;
    else
        aim -= turn;
    place(ox, oy);
}

void WELaser2::OnErase() {
    if (link) link->laser = nullptr;
}

void WELaser2::AddToHash(StateHash& hash) const {
    PutLaser::AddToHash(hash);
    hash.AddAngle("aim", aim);
    hash.AddAngle("offset", offset);
}

BigEye::BigEye(MakeLaser makeLaser) : WingEyeBase(600, 270.0f, -29.0f), makeLaser(makeLaser) {}

void BigEye::updateWheel() {
    WingEyeBase::Update();
    if (!alive) return;
    // 60 × 1.5 is 90 degrees, so the descent slows to a stop at 250 - 29 = 221.
    if (frame <= 60) y = 250.0f * Angle(float(frame) * 1.5f).GetSin() - 29.0f;
    if (frame == 60) {
        slowFlap = true;
        const Vesk::Ptr<EnemyInfo> self = GetEnemyInfo();
        // The main laser is spoke 0, hence the loop from 1 below: the others stand at 120 and 240
        // degrees for 3 spokes, or 72 to 288 for 5.
        WELaser2* main = makeLaser(self, Angle(), 3);
        mainLaser = Vesk::MakePtr<LaserLink>();
        mainLaser->laser = main;
        // Eye and laser hold the same link object, so the laser can empty it without knowing the
        // eye.
        main->link = mainLaser;
        gamePanel->AddEnemyShot(main);
        const int32_t n = ByDifficulty(*this, 3, 3, 5);
        for (int32_t k = 1; k < n; ++k)
            gamePanel->AddEnemyShot(makeLaser(self, Angle(float(360 * k / n)), 4));
    }
    // The link is read only while the laser lives.
    if (frame >= 61 && frame <= 359 && mainLaser && mainLaser->laser) {
        lookDirection = mainLaser->laser->heading;
        lookAtPlayer = false;
    }
}

void BigEye::leave(float vy) {
    slowFlap = false;
    lookAtPlayer = true;
    this->vy = vy;
    offFieldRemoval = true;
}

void BigEye::OnErase() {
    DropErase(*this, 15);
}

void BigEye::AddToHash(StateHash& hash) const {
    WingEyeBase::AddToHash(hash);
    hash.Add("mainLaser", bool(mainLaser && mainLaser->laser));
}

void WingEye3::Update() {
    updateWheel();
    if (alive && frame == 360) leave(2.0f);
}

void WingEye4::Update() {
    updateWheel();
    if (!alive) return;
    // Rings fall at 150, 200, 250 and 300 on EASY, every 40 steps from 160 to 320 on NORMAL, and
    // every 25 from 150 to 300 on HARD.
    if (frame >= 140 && frame <= 320) {
        const int32_t period = ByDifficulty(*this, 100, 80, 50);
        if (frame % period == 0) fireFanRing(0.0f);
        if (frame % period == period / 2) fireFanRing(20.0f);
    }
    if (frame == 380) leave(1.8f);
}

// Nine fans of ten bullets two degrees apart, the fans 40 degrees apart.
void WingEye4::fireFanRing(float base) {
    const float speed = ByDifficulty(*this, 1.8f, 1.8f, 2.0f);
    for (int32_t j = 0; j < 9; ++j) {
        // A fan covers 18 of its 40 degrees. With base 20 the fans lie at 20 to 38, in the gaps
        // that base 0 leaves open.
        for (int32_t i = 0; i < 20; i += 2)
            fireFrom(*this, Angle(float(40 * j + i) + base), speed, 150, 20, 20.0f);
    }
    PlaySound(kShotSound);
}

} // namespace Stage2Classes

} // namespace Qor
