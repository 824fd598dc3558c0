/*
 * Fires two rings every five steps from headings that run in opposite senses at a changing rate.
 * The opening is written out in Run because the reward falls between its two clears, and the boss
 * can be hit only after 60 steps.
 */
#include "game/bosses/boss2/Boss2_3.h"

#include "game/bosses/boss2/Boss2_4.h"
#include "game/engine/GamePanel.h"

namespace Qor {

namespace {

constexpr const PhaseRow& kRow = PhaseRowOf("Boss2_3");
constexpr int32_t kRingCount[] = {6, 10, 20};
constexpr int32_t kBulletKind = 162;

} // namespace

Boss2_3::Boss2_3(float x, float y, RecordPtr) : Boss2Base(kRow, x, y) {}

// No sound: the rings come every 5 steps in silence.
void Boss2_3::Run() noexcept {
    ClearToItems(*this);
    Wait(2);
    GiveReward(*this, kRow.reward);
    ClearToItems(*this);
    Wait(58);
    invincible = false;
    stop();
    const float r = gamePanel->NextUniform();
    float a = 360.0f * r;
    float b = a + 60.0f;
    for (;;) {
        for (int32_t k = 0; k < 160; ++k) {
            // Between 4 and 8 degrees a volley.
            Angle swing(2.25f * float(k));
            const float s = 6.0f + 2.0f * swing.GetCos();
            // The swing cancels out over a pass, leaving 160 times 6, or 960 degrees: two full
            // turns and 240 more.
            a += s;
            b -= s;
            const int32_t n = kRingCount[GetDifficulty()];
            ring(Angle(a), n, kBulletKind);
            ring(Angle(b), n, kBulletKind);
            Wait(5);
        }
    }
}

STGScene* Boss2_3::CreateNext() {
    return NextPhase<Boss2_4>();
}

} // namespace Qor
