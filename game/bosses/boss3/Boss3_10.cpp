/*
 * Runs the phase on four step counters in one endless loop, each calling its action when it
 * reaches its period. The actions create shots and hand them to the panel; from then on a shot
 * steers itself by its own age, letting the base class update first and doing nothing more if it
 * is no longer alive. Boss and shots draw from the panel's one random sequence, so the order of
 * the actions, and of the draws within them, is part of the behaviour.
 */
#include "game/bosses/boss3/Boss3_10.h"

#include "game/app/data/SoundHelpers.h"
#include "game/bosses/boss3/Boss3_fin.h"
#include "game/engine/GamePanel.h"
#include "game/engine/StateHash.h"

namespace Qor {

namespace {

constexpr const PhaseRow& kRow = PhaseRowOf("Boss3_10");
constexpr int32_t kLaserPoints = 100;
constexpr int32_t kLaserKind = 5;
constexpr int32_t kPairKind = 10;
constexpr int32_t kRailKind = 35;
constexpr int32_t kMineKind = 159;
constexpr float kLaserSpeed = 1.2f;
constexpr float kPairSpeed = 1.3f;
constexpr float kRailSpeed = 1.5f;
constexpr float kBurstSpeed = 1.1f;
// This table, kRingCount and kDropPeriod are indexed by GetDifficulty(), so they need an entry for
// each difficulty from 0 to 2.
constexpr int32_t kLaserPeriod[] = {20, 10, 5};
constexpr int32_t kRingCount[] = {20, 27, 35};
constexpr int32_t kMovePeriod = 160;
constexpr int32_t kRingPeriod = 40;
constexpr int32_t kRailPeriod = 80;
constexpr int32_t kPartAge = 23;
constexpr int32_t kDropPeriod[] = {40, 30, 20};
constexpr int32_t kLastDropAge = 180;
constexpr int32_t kBurstAge = 40;
// The burst's bullets wait this long as spawn images.
constexpr int32_t kBurstDelay = 12;

} // namespace

// EnterPhase is not called here because the base constructor for later phases already does it.
Boss3_10::Boss3_10(float x, float y, ImagePtr sheet, ImagePtr circle1)
    : Boss3Base(kRow, x, y, std::move(sheet), std::move(circle1)) {}

// From the step the boss can be hit, each timer counts its own steps; in a step where several
// are due they act in the order laser, move, ring, rails.
void Boss3_10::Run() noexcept {
    StandardPrologue(*this);
    const int32_t laserPeriod = kLaserPeriod[GetDifficulty()];
    int32_t t = 0;
    int32_t u = 0;
    int32_t v = 0;
    int32_t w = 0;
    // Clear at first, so the move at step 160 goes over the player and the one at 320 to a random
    // x.
    bool toRandom = false;
    for (;;) {
        // A counter is tested before it is raised, so the first laser comes one full period into
        // the loop and later ones exactly a period apart. At step 160 all four counters are due
        // together on every difficulty.
        if (t == laserPeriod) {
            laser();
            t = 0;
        }
        if (u == kMovePeriod) {
            MoveAlternately(*this, toRandom);
            u = 0;
        }
        if (v == kRingPeriod) {
            ring();
            v = 0;
        }
        if (w == kRailPeriod) {
            rails();
            w = 0;
        }
        ++t, ++u, ++v, ++w;
        Yield();
    }
}

// Straight for 170 to 210 steps, then bending by 0.25 to 1.25 degrees a step for 21 to 91 steps.
void Boss3_10::laser() {
    // Separate statements fix the order of the five draws; as arguments of one call they could be
    // evaluated in any order. With r2, r4 and r5 at 0.5 the laser turns 0.75 degrees a step from
    // age 190 to 245, which is 56 steps and 42 degrees in all.
    const float r1 = gamePanel->NextUniform();
    const float r2 = gamePanel->NextUniform();
    const float r3 = gamePanel->NextUniform();
    const float r4 = gamePanel->NextUniform();
    const float r5 = gamePanel->NextUniform();
    const int32_t sign = r1 > 0.5f ? 1 : -1;
    const float step = r2 + 0.25f;
    const Angle heading(360.0f * r3);
    const auto end = int32_t(230.0f + 30.0f * r4);
    const auto start = int32_t(170.0f + 40.0f * r5);
    gamePanel->AddEnemyShot(new Boss3_10Classes::Curving(start, end, step, heading, sign, x, y));
    PlaySound(L"sound/shot10.wav");
}

// Pairs that part 80 degrees either way: the ring becomes a lattice of crossing lines.
void Boss3_10::ring() {
    const int32_t k = kRingCount[GetDifficulty()];
    // Both bullets of a pair fly the same line until they part, about 30 pixels out. With k = 20,
    // j = 5 starts at 90 degrees and splits into 170 and 10.
    for (int32_t j = 0; j < k; ++j) {
        const float degrees = 360.0f * float(j) / float(k);
        gamePanel->AddEnemyShot(new Boss3_10Classes::stAgo(80.0f, x, y, degrees));
        gamePanel->AddEnemyShot(new Boss3_10Classes::stAgo(-80.0f, x, y, degrees));
        PlaySound(L"sound/shot03.wav");
    }
}

// Down to the right, then down to the left; each takes its draw as it is made.
void Boss3_10::rails() {
    gamePanel->AddEnemyShot(new Boss3_10Classes::Rail(x, y, 60.0f));
    gamePanel->AddEnemyShot(new Boss3_10Classes::Rail(x, y, 120.0f));
    PlaySound(L"sound/shot01.wav");
}

STGScene* Boss3_10::CreateNext() {
    return Closing<Boss3_fin>();
}

namespace Boss3_10Classes {

Curving::Curving(int32_t start, int32_t end, float step, const Angle& heading, int32_t sign,
                 float x, float y)
    : CurvedLaser(x, y, kLaserPoints, kLaserKind), start(start), end(end), heading(heading),
      step(step), sign(sign) {
    // The parameter hides the member and is const; SetVelocity needs the member, whose cached
    // vector it fills in.
    SetVelocity(*this, this->heading, kLaserSpeed);
}

void Curving::Update() {
    CurvedLaser::Update();
    // Both ends count, so the laser turns end - start + 1 times and then flies straight on.
    if (!alive || frame < start || frame > end) return;
    Angle turn(float(sign) * step);
    heading += turn;
    SetVelocity(*this, heading, kLaserSpeed);
}

void Curving::AddToHash(StateHash& hash) const {
    CurvedLaser::AddToHash(hash);
    hash.Add("start", start);
    hash.Add("end", end);
    hash.AddAngle("heading", heading);
    hash.Add("step", step);
    hash.Add("sign", sign);
}

stAgo::stAgo(float turn, float x, float y, float degrees)
    : SimpleShot(Angle(), kPairKind, x, y), startHeading(degrees), degrees(degrees), turn(turn) {
    SetVelocity(*this, startHeading, kPairSpeed);
}

void stAgo::Update() {
    Shot::Update();
    if (!alive || frame != kPartAge) return;
    // The age test matches once, so turn is added a single time; startHeading keeps the launch
    // direction.
    degrees += turn;
    Angle along(degrees);
    SetVelocity(*this, along, kPairSpeed);
}

void stAgo::AddToHash(StateHash& hash) const {
    SimpleShot::AddToHash(hash);
    hash.AddAngle("startHeading", startHeading);
    hash.Add("degrees", degrees);
    hash.Add("turn", turn);
}

Rail::Rail(float x, float y, float degrees) : SimpleShot(Angle(), kRailKind, x, y) {
    Angle along(degrees);
    SetVelocity(*this, along, kRailSpeed);
    // The draw still advances the shared sequence, so dropping it would change the numbers that
    // later draws get.
    const float r = gamePanel->NextUniform();
    unused = r * 372.0f + 70.0f;
}

void Rail::Update() {
    Shot::Update();
    // Drops fall on multiples of the period, 180 included: periods 30 and 20 end at 180, but 40
    // ends at 160.
    if (!alive || frame % kDropPeriod[GetDifficulty()] != 0 || frame > kLastDropAge) return;
    const float r = gamePanel->NextUniform();
    gamePanel->AddEnemyShot(new nonJiki(Angle(r * 180.0f), x, y));
    PlaySound(L"sound/shot03.wav");
}

void Rail::AddToHash(StateHash& hash) const {
    SimpleShot::AddToHash(hash);
    hash.Add("unused", unused);
}

nonJiki::nonJiki(const Angle& heading, float x, float y) : SimpleShot(heading, kMineKind, x, y) {}

// Still alive at its burst age it fires all three, though it is gone after the first.
void nonJiki::Update() {
    Shot::Update();
    if (!alive || frame != kBurstAge) return;
    // One draw turns the whole burst, keeping the bullets 120 degrees apart: r = 0.25 gives 30,
    // 150 and 270.
    const float r = gamePanel->NextUniform();
    for (int32_t j = 0; j < 3; ++j) {
        Angle heading(120.0f * float(j) + 120.0f * r);
        AddAngleShot(heading, kBurstSpeed, kMineKind, kBurstDelay, x, y);
        // An erased object stays until the deletion pass, so x and y can still be read for the
        // other two bullets.
        if (j == 0) Erase();
    }
}

} // namespace Boss3_10Classes

} // namespace Qor
