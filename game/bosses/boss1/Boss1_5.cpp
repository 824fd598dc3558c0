#include "game/bosses/boss1/Boss1_5.h"

#include <cmath>

#include "game/app/data/SoundHelpers.h"
#include "game/bosses/boss1/Boss1_6.h"
#include "game/engine/GamePanel.h"

namespace Qor {

namespace {

constexpr const PhaseRow& kRow = PhaseRowOf("Boss1_5");

} // namespace

Boss1_5::Boss1_5(float x, float y, ImagePtr sheet, ImagePtr sky)
    : Boss1Base(kRow, x, y, std::move(sheet), std::move(sky)) {}

void Boss1_5::Run() noexcept {
    StandardPrologue(*this, kRow.reward, RewardAt::FirstClear);
    int32_t shotSound = 0;
    int32_t sinceGlide = 0;
    for (;;) {
        volley(shotSound);
        if (++sinceGlide == 80) {
            glide();
            sinceGlide = 0;
        }
        Yield();
    }
}

// One bullet a step in a random direction; NORMAL adds one opposite it, HARD two more beside it.
void Boss1_5::volley(int32_t& shotSound) {
    const float r = gamePanel->NextUniform();
    const float theta = 360.0f * r;
    Angle heading(theta);
    AddAngleShot(heading, 3.0f, 35, 0, x, y);
    if (shotSound == 6) {
        PlaySound(L"sound/shot02.wav");
        shotSound = 0;
    }
    ++shotSound;
    if (GetDifficulty() == 1) {
        Angle opposite(theta + 180.0f);
        AddAngleShot(opposite, 4.0f, 36, 0, x, y);
    } else if (GetDifficulty() == 2) {
        Angle third(theta + 120.0f);
        AddAngleShot(third, 4.0f, 36, 0, x, y);
        Angle sixth(theta + 60.0f);
        AddAngleShot(sixth, 5.0f, 37, 0, x, y);
    }
}

// Sideways to a random x at about 2 pixels a step, replacing a glide still under way.
void Boss1_5::glide() {
    const float r = gamePanel->NextUniform();
    const float tx = 15.0f + 482.0f * r;
    const int32_t frames = std::max(1, int32_t(std::fabs(tx - x) / 2.0f));
    MoveTo(tx, y, frames);
}

STGScene* Boss1_5::CreateNext() {
    return NextPhase<Boss1_6>();
}

} // namespace Qor
