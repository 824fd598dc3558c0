/*
 * Sweeps a row of bullet columns to the right for 96 steps, then moves the boss and pauses for
 * 120. Each volley shifts the whole row by the sweep's progress.
 */
#include "game/bosses/boss2/Boss2_4.h"

#include "game/bosses/boss2/Boss2_5.h"
#include "game/engine/GamePanel.h"

namespace Qor {

namespace {

constexpr const PhaseRow& kRow = PhaseRowOf("Boss2_4");
constexpr int32_t kColumns[] = {0, -128, -256, -384, 526, 654, 782, 910};
constexpr int32_t kEvery[] = {6, 4, 3};
constexpr float kFallSpeed[] = {3.5f, 4.2f, 5.0f};

} // namespace

Boss2_4::Boss2_4(float x, float y, RecordPtr) : Boss2Base(kRow, x, y) {}

// 216 steps a cycle, no sound.
void Boss2_4::Run() noexcept {
    openAndStop();
    for (;;) {
        for (int32_t t = 0; t < 96; ++t) {
            // Multiplying before dividing keeps the integer sweep fine: t = 4 gives 21, where 4 /
            // 96 alone would be 0.
            if (t % kEvery[GetDifficulty()] == 0) volley(512 * t / 96);
            Wait(1);
        }
        MoveRandomly(*this);
        Wait(120);
    }
}

void Boss2_4::volley(int32_t q) {
    const float fall = kFallSpeed[GetDifficulty()];
    for (int32_t d : kColumns) {
        const float r = gamePanel->NextUniform();
        // Hides the boss's own vx, which this leaves alone.
        const float vx = 0.6f * r - 0.3f;
        AddDelayedXYShot(float(q + d), vx, vx, fall);
    }
}

STGScene* Boss2_4::CreateNext() {
    return NextPhase<Boss2_5>();
}

} // namespace Qor
