#include "game/bosses/boss3/Boss3_2.h"

#include "game/app/data/SoundHelpers.h"
#include "game/bosses/boss3/Boss3_3.h"
#include "game/engine/GamePanel.h"
#include "game/engine/StateHash.h"

namespace Qor {

namespace {

constexpr const PhaseRow& kRow = PhaseRowOf("Boss3_2");
constexpr int32_t kKind = 47;
// Steps a bullet shows as a spawn image before it hangs in the field.
constexpr int32_t kDelay = 15;
constexpr int32_t kDriftAge = 80;

struct Point {
    int32_t x, y;
};

// Where bullet m of n goes in a sweep (0 to 2) of a layout (1 to 4). The divisions are integer
// ones: rows and diagonals span 512 pixels, columns and diagonals 576.
Point placeOf(int32_t layout, int32_t sweep, int32_t m, int32_t n) {
    const int32_t across = 512 * m / n;
    const int32_t acrossBack = 512 * (n - m) / n;
    const int32_t down = 576 * m / n;
    const int32_t up = 576 * (n - m) / n;
    // Rows at 144, 288 (right to left) and 432; columns at 128, 256 (upward) and 384; three
    // diagonals 200 apart rising to the right, then three falling to the right.
    const Point layouts[4][3] = {
        {{across, 144}, {526 - across, 288}, {across, 432}},
        {{128, down}, {256, up}, {384, down}},
        {{acrossBack, down - 200}, {across, up}, {acrossBack, down + 200}},
        {{across, down + 200}, {acrossBack, up}, {across, down - 200}},
    };
    return layouts[layout - 1][sweep];
}

} // namespace

Boss3_2::Boss3_2(float x, float y, ImagePtr sheet, ImagePtr circle1)
    : Boss3Base(kRow, x, y, std::move(sheet), std::move(circle1)) {}

void Boss3_2::Run() noexcept {
    StandardPrologue(*this);
    const int32_t n = 30 + 4 * GetDifficulty();
    for (;;) {
        for (int32_t which = 1; which <= 4; ++which) {
            layout(which, n);
            Wait(15);
        }
    }
}

// The middle sweep's bullets drift in random directions, drawn before each bullet is made; the
// outer sweeps' fan out by 9 degrees a bullet.
void Boss3_2::layout(int32_t which, int32_t n) {
    for (int32_t sweep = 0; sweep < 3; ++sweep) {
        for (int32_t m = 1; m <= n; ++m) {
            float drift = 9.0f * float(m);
            if (sweep == 1) {
                const float r = gamePanel->NextUniform();
                drift = 360.0f * r;
            }
            const Point at = placeOf(which, sweep, m, n);
            AddDelayedShot(new Boss3_2Classes::degShot(float(at.x), float(at.y), drift), kDelay);
            PlaySound(L"sound/shot11.wav");
            Wait(1);
        }
    }
}

STGScene* Boss3_2::CreateNext() {
    return NextPhase<Boss3_3>();
}

namespace Boss3_2Classes {

degShot::degShot(float x, float y, float drift)
    : SimpleShot(Angle(90.0f), kKind, x, y), drift(drift) {}

void degShot::Update() {
    Shot::Update();
    if (!alive || frame != kDriftAge) return;
    Angle along(drift);
    SetVelocity(*this, along, 1.0f);
}

void degShot::AddToHash(StateHash& hash) const {
    SimpleShot::AddToHash(hash);
    hash.Add("drift", drift);
}

} // namespace Boss3_2Classes

} // namespace Qor
