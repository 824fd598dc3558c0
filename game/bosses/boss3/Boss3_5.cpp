#include "game/bosses/boss3/Boss3_5.h"

#include "game/app/data/SoundHelpers.h"
#include "game/bosses/boss3/Boss3_6.h"
#include "game/bosses/boss3/RewardPrologue.h"

namespace Qor {

namespace {

constexpr const PhaseRow& kRow = PhaseRowOf("Boss3_5");
// Volleys between two moves.
constexpr int32_t kVolleysPerMove = 20;

} // namespace

Boss3_5::Boss3_5(float x, float y, ImagePtr sheet, ImagePtr circle1)
    : Boss3Base(kRow, x, y, std::move(sheet), std::move(circle1)) {}

void Boss3_5::Run() noexcept {
    RewardPrologue(*this, kRow.reward);
    for (int32_t c = 0;; ++c) {
        spirals();
        Wait(6);
        if (c == kVolleysPerMove) {
            SwingAcross(*this);
            c = 0;
        }
    }
}

// The arm heading is advanced in place by 0, 90, 180 and 270 degrees, so the arms point a
// quarter turn apart. Each arm is a fan of d + 2 shots 5 degrees apart, each 0.5 faster: the
// first spiral turns by +1.2 degrees a step and fans out clockwise, the second by -1.5 and
// fans out the other way.
void Boss3_5::spirals() {
    const int32_t n = GetDifficulty() + 2;
    Angle a(1.2f * float(frame));
    for (int32_t j = 0; j < 4; ++j) {
        Angle quarter(90.0f * float(j));
        a += quarter;
        for (int32_t i = 0; i < n; ++i) {
            Angle fan(5.0f * float(i));
            Angle heading = a + fan;
            AddAngleShot(heading, 2.5f + 0.5f * float(i), 98, 0, x, y);
        }
        PlaySound(L"sound/shot03.wav");
    }
    Angle b(-float(frame) * 1.5f);
    for (int32_t j = 0; j < 4; ++j) {
        Angle quarter(90.0f * float(j));
        b += quarter;
        for (int32_t i = 0; i < n; ++i) {
            Angle heading = b;
            heading -= Angle(5.0f * float(i));
            AddAngleShot(heading, 2.0f + 0.5f * float(i), 101, 0, x, y);
        }
    }
}

STGScene* Boss3_5::CreateNext() {
    return NextPhase<Boss3_6>();
}

} // namespace Qor
