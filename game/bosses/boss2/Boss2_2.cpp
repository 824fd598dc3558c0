/*
 * Spawns six pairs of needles and then leaves the attack to them, as the boss only waits. Each
 * needle turns its heading, widens its circle and finds the boss again as it updates, so the whole
 * wheel follows the boss. The phase's list erases the needles when it goes.
 */
#include "game/bosses/boss2/Boss2_2.h"

#include "game/bosses/boss2/Boss2_3.h"
#include "game/engine/GamePanel.h"
#include "game/engine/StateHash.h"

namespace Qor {

namespace {

constexpr const PhaseRow& kRow = PhaseRowOf("Boss2_2");

} // namespace

Boss2_2::Boss2_2(float x, float y, RecordPtr) : Boss2NeedlePhase(kRow, x, y) {}

void Boss2_2::Run() noexcept {
    ClearToItems(*this);
    Wait(2);
    ClearToItems(*this);
    const float r = gamePanel->NextUniform();
    const float a0 = 360.0f * r;
    for (int32_t i = 0; i < 6; ++i) {
        const Angle a(a0 + 60.0f * float(i));
        // Both needles of a pair start at the same point and part by 2.2 degrees a step.
        needles.Add(*this, new Boss2_2Classes::Needle1(a, true));
        needles.Add(*this, new Boss2_2Classes::Needle1(a, false));
    }
    // With the first two steps this makes 60 before the boss can be hit.
    Wait(58);
    openFire();
    for (;;)
        Wait(10);
}

STGScene* Boss2_2::CreateNext() {
    return NextPhase<Boss2_3>();
}

namespace Boss2_2Classes {

namespace {

constexpr float kTurn = 1.1f;
constexpr float kStartRadius = 30.0f;
constexpr float kGrowth = 2.0f;
// The radius grows while the age is below this, and the needle fires from it on.
constexpr int32_t kGrownAge = 60;
constexpr int32_t kInterval[] = {60, 40, 30};
constexpr int32_t kShots[] = {10, 16, 30};

} // namespace

Needle1::Needle1(const Angle& a, bool turnsBack)
    : Boss2Needle(a, 0.0f, 0.0f), radius(kStartRadius), turnsBack(turnsBack) {
    place();
}

void Needle1::place() {
    const BossScene* boss = gamePanel->boss;
    const float bx = boss ? boss->x : 0.0f;
    const float by = boss ? boss->y : 0.0f;
    x = bx + radius * a.GetCos();
    y = by + radius * a.GetSin();
}

void Needle1::Update() {
    Enemy::Update();
    Angle turn(turnsBack ? -kTurn : kTurn);
    a += turn;
    if (frame < kGrownAge) radius += kGrowth;
    place();
    const int32_t d = GetDifficulty();
    // Age 60 is a multiple of 60 and 30 but not of 40, so on NORMAL the first ring waits until 80.
    if (!alive || frame < kGrownAge || frame % kInterval[d] != 0) return;
    fireRing(kShots[d]);
}

void Needle1::AddToHash(StateHash& hash) const {
    Boss2Needle::AddToHash(hash);
    hash.Add("radius", radius);
    hash.Add("turnsBack", turnsBack);
}

} // namespace Boss2_2Classes

} // namespace Qor
