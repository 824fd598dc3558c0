/*
 * Fires paired rings for 60 steps, moves, and rests for 60 before drawing a new heading. The two
 * sets start together and turn apart by 1.7 degrees a step each. A bullet then runs by its own
 * age, so those fired at different steps stop and restart in the order they were fired.
 */
#include "game/bosses/boss2/Boss2_5.h"

#include "game/bosses/boss2/Boss2_6.h"
#include "game/engine/GamePanel.h"

namespace Qor {

namespace {

constexpr const PhaseRow& kRow = PhaseRowOf("Boss2_5");
constexpr int32_t kEvery[] = {5, 4, 3};
constexpr int32_t kRingCount[] = {13, 16, 20};
constexpr float kTurn = 1.7f;

} // namespace

Boss2_5::Boss2_5(float x, float y, RecordPtr) : Boss2Base(kRow, x, y) {}

// 120 steps a cycle, no sound.
void Boss2_5::Run() noexcept {
    ClearToItems(*this);
    Wait(2);
    ClearToItems(*this);
    DropItems(kRow.reward.points, x, y);
    Wait(58);
    invincible = false;
    stop();
    for (;;) {
        const float r = gamePanel->NextUniform();
        float a = 360.0f * r;
        float b = a;
        for (int32_t t = 0; t < 60; ++t) {
            if (t % kEvery[GetDifficulty()] == 0) {
                const int32_t m = kRingCount[GetDifficulty()];
                for (int32_t j = 0; j < m; ++j) {
                    const float spread = 360.0f * float(j) / float(m);
                    // At t = 0 both sets cover the same headings; five steps later they have
                    // turned 17 degrees apart.
                    Angle forward(a + spread);
                    gamePanel->AddEnemyShot(new Boss2_5Classes::StopShot(forward, x, y));
                    Angle backward(b - spread);
                    gamePanel->AddEnemyShot(new Boss2_5Classes::StopShot(backward, x, y));
                }
            }
            a += kTurn;
            b -= kTurn;
            Wait(1);
        }
        MoveRandomly(*this);
        Wait(60);
    }
}

STGScene* Boss2_5::CreateNext() {
    return NextPhase<Boss2_6>();
}

namespace Boss2_5Classes {

namespace {

constexpr int32_t kBulletKind = 150;
constexpr float kStartSpeed = 4.0f;
constexpr float kBrake = -0.1f;
constexpr int32_t kRestartAge = 60;
constexpr float kRestart = 0.13f;
constexpr float kTopSpeed[] = {3.1f, 3.5f, 4.2f};

} // namespace

StopShot::StopShot(Angle& heading, float x, float y)
    : AngleShot(heading, kStartSpeed, kBulletKind, x, y) {
    acceleration = kBrake;
    // With a negative acceleration the limit is the lowest speed: 4 falls to 0 in 40 updates,
    // leaving about 20 at rest.
    speedLimit = 0.0f;
}

void StopShot::Update() {
    AngleShot::Update();
    if (frame != kRestartAge) return;
    // Speed and velocity are cleared together, so both start from rest when the next update
    // applies the new acceleration.
    speed = 0.0f;
    acceleration = kRestart;
    speedLimit = kTopSpeed[GetDifficulty()];
    vx = 0.0f;
    vy = 0.0f;
}

} // namespace Boss2_5Classes

} // namespace Qor
