#include "game/bosses/boss3/Boss3_7.h"

#include "game/engine/GamePanel.h"
#include "game/engine/Player.h"

namespace Qor {

namespace Boss3_7Classes {

namespace {

constexpr int32_t kMineKind = 38;
constexpr int32_t kLayEvery = 45;
constexpr int32_t kLastLayAge = 300;
constexpr int32_t kFireAge = 60;

} // namespace

DivShot::DivShot(Angle travel, float x, float y) : SimpleShot(Angle(), 58, x, y) {
    vx = travel.GetCos();
    vy = travel.GetSin();
}

void DivShot::Update() {
    Shot::Update();
    if (!alive || frame % kLayEvery != 0 || frame > kLastLayAge) return;
    gamePanel->AddEnemyShot(new DriShot(x, y));
}

DriShot::DriShot(float x, float y) : SimpleShot(Angle(), kMineKind, x, y) {}

void DriShot::Update() {
    Shot::Update();
    if (!alive || frame != kFireAge) return;
    const Player* player = gamePanel->player;
    const Angle aim(player->x - x, player->y - y, false);
    for (int32_t k = 0; k < 3; ++k) {
        Angle turn(120.0f * float(k));
        Angle heading = aim + turn;
        AddAngleShot(heading, 1.2f, kMineKind, 12, x, y);
    }
    Erase();
}

} // namespace Boss3_7Classes

} // namespace Qor
