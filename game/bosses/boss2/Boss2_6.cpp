/*
 * Sets out two lasers and two needles, then fires a random ring from the boss every 80 steps. A
 * laser and its needle share no link: they stay in line because both start from the same angle and
 * turn it by the same step in each update. The needles are erased through the phase's list.
 */
#include "game/bosses/boss2/Boss2_6.h"

#include <algorithm>

#include "game/bosses/boss2/Boss2_fin.h"
#include "game/engine/GamePanel.h"
#include "game/engine/StateHash.h"

namespace Qor {

namespace {

constexpr const PhaseRow& kRow = PhaseRowOf("Boss2_6");
constexpr int32_t kRingCount[] = {14, 20, 26};
constexpr float kRingSpeed = 2.2f;
constexpr int32_t kRingKind = 33;
// The two wipers start at the ends of their swing.
constexpr float kLeftStart = -90.0f;
constexpr float kRightStart = 90.0f;

} // namespace

Boss2_6::Boss2_6(float x, float y, RecordPtr) : Boss2NeedlePhase(kRow, x, y) {}

void Boss2_6::Run() noexcept {
    ClearToItems(*this);
    Wait(2);
    ClearToItems(*this);
    Wait(60);
    gamePanel->AddEnemyShot(new Boss2_6Classes::Laser1(Angle(kLeftStart)));
    gamePanel->AddEnemyShot(new Boss2_6Classes::Laser1(Angle(kRightStart)));
    needles.Add(*this, new Boss2_6Classes::Needle1(Angle(kLeftStart)));
    needles.Add(*this, new Boss2_6Classes::Needle1(Angle(kRightStart)));
    openFire();
    for (;;) {
        RandomRing(*this, kRingCount[GetDifficulty()], kRingSpeed, kRingKind, x, y);
        Wait(80);
    }
}

STGScene* Boss2_6::CreateNext() {
    return NextPhase<Boss2_fin>();
}

namespace Boss2_6Classes {

namespace {

constexpr float kPivotX = 270.0f;
constexpr float kPivotY = 100.0f;
constexpr float kSwingStep = 1.2f;
constexpr float kLaserWidth = 10.0f;
constexpr float kLaserLength = 240.0f;
constexpr int32_t kLaserKind = 0;
constexpr int32_t kWarning = 60;
constexpr float kReach = 250.0f;
// The needle slides out over these steps, and fires only after them.
constexpr int32_t kSlide = 60;
constexpr int32_t kInterval[] = {17, 14, 10};
constexpr int32_t kShots[] = {12, 16, 22};

void turn(Angle& a) {
    Angle step(kSwingStep);
    a += step;
}

// The wipers' heading: 90 + 90 sin a degrees.
Angle swing(Angle& a) {
    // Angles of -90, 0 and 90 give headings 0, 90 and 180, and a full swing takes 300 updates. The
    // two wipers are half a cycle apart, so their headings sum to 180 and they mirror each other.
    return Angle(90.0f + 90.0f * a.GetSin());
}

} // namespace

Laser1::Laser1(const Angle& a)
    : PutLaser(kPivotX, kPivotY, kLaserWidth, kLaserLength, kLaserKind, kWarning, Angle()), a(a) {
    // The base is built before the member a, so the real heading is set here.
    SetAngle(swing(this->a));
}

void Laser1::Update() {
    PutLaser::Update();
    turn(a);
    SetAngle(swing(a));
}

void Laser1::AddToHash(StateHash& hash) const {
    PutLaser::AddToHash(hash);
    // The heading alone does not tell which way the swing is running.
    hash.AddAngle("a", a);
}

Needle1::Needle1(const Angle& a) : Boss2Needle(a, kPivotX, kPivotY) {}

void Needle1::Update() {
    Enemy::Update();
    turn(a);
    Angle phi = swing(a);
    // Half way, at age 30, the needle is 125 out.
    const float out = kReach * (float(std::min(frame, kSlide)) / float(kSlide));
    x = kPivotX + out * phi.GetCos();
    y = kPivotY + out * phi.GetSin();
    const int32_t d = GetDifficulty();
    // Age 60 itself is excluded, so on HARD the first ring comes at 70, not 60.
    if (!alive || frame <= kSlide || frame % kInterval[d] != 0) return;
    fireRing(kShots[d]);
}

} // namespace Boss2_6Classes

} // namespace Qor
