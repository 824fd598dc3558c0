/*
 * A cycle is a flower, four rings and a random move. The flower sends out RotShot pairs, then
 * RotLaser pairs on the same headings; both kinds take their turns from turnAt and their speed
 * from kSpeed. The lasers retrace the bullets only while those stay shared and the boss does not
 * move during the eight steps between them.
 */
#include "game/bosses/midboss2/BossH2_2.h"

#include "game/app/data/SoundHelpers.h"
#include "game/bosses/midboss2/BossH2_3.h"
#include "game/engine/GamePanel.h"
#include "game/engine/StateHash.h"

namespace Qor {

namespace {

constexpr int32_t kBulletKind = 169;
constexpr float kSpeed = 3.5f;
constexpr int32_t kLaserPoints = 80;
constexpr int32_t kLaserKind = 0;
constexpr int32_t kRingKind = 168;
constexpr int32_t kRingDelay = 15;
constexpr float kRingSpeed = 2.5f;
constexpr int32_t kPetals[] = {12, 18, 20};
constexpr int32_t kRingShots[] = {60, 80, 120};
// From this age on the curving objects fly straight.
constexpr int32_t kStraightAge = 140;

// Degrees an object of this age turns by in its update.
float turnAt(int32_t age) {
    // The turn fades in stages: ages 50 to 99 add 50 turns of 1.2, 60 degrees in all, and ages 100
    // to 139 add 40 of 0.6, another 24.
    if (age < 50) return 1.6f;
    if (age < 100) return 1.2f;
    if (age < kStraightAge) return 0.6f;
    return 0.0f;
}

} // namespace

namespace BossH2_2Classes {

template <int N>
RotShot<N>::RotShot(Angle& heading, float x, float y)
    : AngleShot(heading, kSpeed, kBulletKind, x, y) {
    uncancellable = true;
}

template <int N> void RotShot<N>::Update() {
    AngleShot::Update();
    if (frame >= kStraightAge) return;
    Angle turn(N == 1 ? turnAt(frame) : -turnAt(frame));
    SetAngle(heading + turn);
    // The velocity is rebuilt from the new heading, so the flight path curves along with it.
    vx = speed * heading.GetCos();
    vy = speed * heading.GetSin();
}

// The curved laser's own flags are dropped: bombs, clears and the body take this one, and its
// graze counts once.
template <int N>
RotLaser<N>::RotLaser(const Angle& heading, float x, float y)
    : CurvedLaser(x, y, kLaserPoints, kLaserKind), heading(heading) {
    uncancellable = false;
    regraze = false;
    // The member is named through this because the parameter hides it and is const, while GetCos
    // is non-const: it may fill the angle's cached cosine and sine.
    vx = kSpeed * this->heading.GetCos();
    vy = kSpeed * this->heading.GetSin();
}

template <int N> void RotLaser<N>::Update() {
    CurvedLaser::Update();
    if (frame >= kStraightAge) return;
    Angle turn(turnAt(frame));
    if (N == 1)
        heading += turn;
    else
        heading -= turn;
    vx = kSpeed * heading.GetCos();
    vy = kSpeed * heading.GetSin();
}

template <int N> void RotLaser<N>::AddToHash(StateHash& hash) const {
    CurvedLaser::AddToHash(hash);
    hash.AddAngle("heading", heading);
}

// The member definitions live in this source file and the header declares these instances extern,
// so another value of N needs its own line here to link.
template class RotShot<0>;
template class RotShot<1>;
template class RotLaser<0>;
template class RotLaser<1>;

} // namespace BossH2_2Classes

BossH2_2::BossH2_2(float x, float y, ImagePtr pumpkin, ImagePtr backdrop)
    : BossH2Base(PhaseRowOf("BossH2_2"), x, y, std::move(pumpkin), std::move(backdrop)) {}

void BossH2_2::Run() noexcept {
    OpenAndStop();
    for (;;) {
        flower();
        for (int32_t i = 0; i < 4; ++i) {
            // The wait comes first, so the first ring follows the lasers by 30 steps and the
            // random move begins right after the fourth.
            Wait(30);
            ring();
        }
        RandomMove();
    }
}

// The bullets, and eight steps later the lasers on the same headings.
void BossH2_2::flower() {
    using namespace BossH2_2Classes;
    // One draw covers the whole flower; a second one for the lasers would take them off the
    // bullets' curves.
    const float u = gamePanel->NextUniform();
    const float r = 360.0f * u;
    const int32_t n = kPetals[GetDifficulty()];
    for (int32_t k = 0; k < n; ++k) {
        Angle heading(r + 360.0f * float(k) / float(n));
        // Two shots share each heading: 12 petals, 30 degrees apart, make 24 bullets and later 24
        // lasers.
        gamePanel->AddEnemyShot(new RotShot<1>(heading, x, y));
        gamePanel->AddEnemyShot(new RotShot<0>(heading, x, y));
    }
    PlaySound(L"sound/shot02.wav");
    Wait(8);
    for (int32_t k = 0; k < n; ++k) {
        Angle heading(r + 360.0f * float(k) / float(n));
        gamePanel->AddEnemyShot(new RotLaser<1>(heading, x, y));
        gamePanel->AddEnemyShot(new RotLaser<0>(heading, x, y));
    }
}

void BossH2_2::ring() {
    // Drawn anew for each ring, so the gaps of successive rings do not line up by design. At 60
    // shots they are 6 degrees wide, at 120 shots 3.
    const float u = gamePanel->NextUniform();
    const float r = 360.0f * u;
    const int32_t m = kRingShots[GetDifficulty()];
    for (int32_t j = 0; j < m; ++j) {
        Angle heading(r + 360.0f * float(j) / float(m));
        AddAngleShot(heading, kRingSpeed, kRingKind, kRingDelay, x, y);
    }
    PlaySound(L"sound/shot02.wav");
}

STGScene* BossH2_2::CreateNext() {
    return NextPhase<BossH2_3>();
}

} // namespace Qor
