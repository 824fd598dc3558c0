#include "game/bosses/boss3/Boss3_6.h"

#include "game/engine/GamePanel.h"

namespace Qor {

namespace Boss3_6Classes {

namespace {

constexpr float kSpeed = 2.5f;
constexpr int32_t kSplitAge = 110;
constexpr int32_t kBurstAge = 50;

void flyAlong(SimpleShot& shot, float speed) {
    shot.vx = speed * shot.heading.GetCos();
    shot.vy = speed * shot.heading.GetSin();
}

} // namespace

DivShot::DivShot(const Angle& heading, float x, float y) : SimpleShot(heading, 74, x, y) {
    flyAlong(*this, kSpeed);
}

void DivShot::Update() {
    Shot::Update();
    if (!alive || frame != kSplitAge) return;
    Angle back(210.0f);
    gamePanel->AddEnemyShot(new DivShot2(heading + back, x, y));
}

DivShot2::DivShot2(const Angle& heading, float x, float y) : SimpleShot(heading, 68, x, y) {
    flyAlong(*this, kSpeed);
}

void DivShot2::Update() {
    Shot::Update();
    if (!alive || frame != kBurstAge) return;
    const int32_t d = GetDifficulty();
    for (int32_t k = 0; k <= d + 2; ++k) {
        Angle heading(float(k * 360) / float(d + 4) + 1.5f * float(gamePanel->frame));
        AddAngleShot(heading, 1.5f, 75, 10, x, y);
    }
}

} // namespace Boss3_6Classes

} // namespace Qor
