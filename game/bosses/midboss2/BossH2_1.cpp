/*
 * Run alternates an aimed sweep and a random move without end. The sweep walks the offsets of the
 * difficulty's Fan row, fires one BoundShot per speed at each and waits in between. A BoundShot
 * that crosses a side replaces itself with a plain shot, which is why a bullet bounces only once.
 */
#include "game/bosses/midboss2/BossH2_1.h"

#include "game/app/data/SoundHelpers.h"
#include "game/bosses/midboss2/BossH2_2.h"
#include "game/engine/GamePanel.h"

namespace Qor {

namespace {

constexpr int32_t kBulletKind = 169;
// The play field's sides.
constexpr float kLeftSide = 14.0f;
constexpr float kRightSide = 526.0f;

// A sweep from the first offset to the last around the aim, one volley of every speed per
// offset.
struct Fan {
    int32_t firstOffset;
    int32_t lastOffset;
    int32_t offsetStep;
    float speeds[3];
    int32_t speedCount;
    int32_t stepWait;
    int32_t waitAfter;
};

// The row is picked by difficulty, and the waits balance the sweeps: 21 offsets of 5 steps plus
// 35, 31 of 4 plus 16 and 41 of 3 plus 17 each come to 140 steps. The bullets per sweep are 42, 93
// and 123.
constexpr Fan kFans[] = {
    {.firstOffset = -60,
     .lastOffset = 60,
     .offsetStep = 6,
     .speeds = {2.0f, 1.6f},
     .speedCount = 2,
     .stepWait = 5,
     .waitAfter = 35},
    {.firstOffset = -60,
     .lastOffset = 60,
     .offsetStep = 4,
     .speeds = {2.0f, 1.7f, 1.4f},
     .speedCount = 3,
     .stepWait = 4,
     .waitAfter = 16},
    {.firstOffset = -80,
     .lastOffset = 80,
     .offsetStep = 4,
     .speeds = {2.1f, 1.8f, 1.5f},
     .speedCount = 3,
     .stepWait = 3,
     .waitAfter = 17},
};

} // namespace

namespace BossH2_1Classes {

BoundShot::BoundShot(Angle& heading, float speed, float x, float y)
    : AngleShot(heading, speed, kBulletKind, x, y) {}

void BoundShot::Update() {
    AngleShot::Update();
    if (!alive || (x >= kLeftSide && x <= kRightSide)) return;
    // Only the horizontal velocity flips, so the new shot keeps its climb or fall. It is spawned
    // before Erase, while this shot's position and velocity still stand.
    AddXYShot(x, y, -vx, vy);
    Erase();
}

} // namespace BossH2_1Classes

BossH2_1::BossH2_1() : BossH2Base(PhaseRowOf("BossH2_1")) {}

void BossH2_1::Run() noexcept {
    LongPrologue(*this);
    for (;;) {
        fan();
        RandomMove();
    }
}

// The aim is taken once: the sweep does not follow a moving player.
void BossH2_1::fan() {
    const Fan& fan = kFans[GetDifficulty()];
    Angle aim = AimAtPlayer(*this);
    for (int32_t a = fan.firstOffset; a <= fan.lastOffset; a += fan.offsetStep) {
        // Named because Angle's operator+ takes a non-const reference, which a temporary cannot
        // bind to.
        Angle offset(static_cast<float>(a));
        for (int32_t i = 0; i < fan.speedCount; ++i) {
            Angle heading = aim + offset;
            gamePanel->AddEnemyShot(new BossH2_1Classes::BoundShot(heading, fan.speeds[i], x, y));
        }
        PlaySound(L"sound/shot02.wav");
        Wait(fan.stepWait);
    }
    Wait(fan.waitAfter);
}

STGScene* BossH2_1::CreateNext() {
    return NextPhase<BossH2_2>();
}

} // namespace Qor
