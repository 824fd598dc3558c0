#include "game/bosses/boss2/Boss2_2.h"

#include "game/bosses/boss2/Boss2_3.h"
#include "game/engine/EnemyVanishEffect.h"
#include "game/engine/GamePanel.h"
#include "game/engine/StateHash.h"

namespace Qor {

namespace {

constexpr const PhaseRow& kRow = PhaseRowOf("Boss2_2");

} // namespace

Boss2_2::Boss2_2(float x, float y, RecordPtr) : Boss2Base(kRow, x, y) {
    RegisterEnemyImages();
}

void Boss2_2::Run() noexcept {
    ClearToItems(*this);
    Wait(2);
    ClearToItems(*this);
    const float r = gamePanel->NextUniform();
    const float a0 = 360.0f * r;
    for (int32_t i = 0; i < 6; ++i) {
        const Angle a(a0 + 60.0f * float(i));
        needles.Add(*this, new Boss2_2Classes::Needle1(a, true));
        needles.Add(*this, new Boss2_2Classes::Needle1(a, false));
    }
    Wait(58);
    stop();
    invincible = false;
    // A draw nothing uses; later draws depend on it.
    gamePanel->NextUniform();
    for (;;)
        Wait(10);
}

STGScene* Boss2_2::CreateNext() {
    return NextPhase<Boss2_3>();
}

void Boss2_2::AddToHash(StateHash& hash) const {
    Boss2Base::AddToHash(hash);
    hash.Add("needles", uint64_t(needles.Size()));
}

namespace Boss2_2Classes {

namespace {

constexpr int32_t kHp = 1000;
constexpr int32_t kCell = 2;
constexpr float kTurn = 1.1f;
constexpr float kStartRadius = 30.0f;
constexpr float kGrowth = 2.0f;
// The radius grows while the age is below this, and the needle fires from it on.
constexpr int32_t kGrownAge = 60;
constexpr int32_t kInterval[] = {60, 40, 30};
constexpr int32_t kShots[] = {10, 16, 30};
constexpr float kShotSpeed = 1.8f;
constexpr int32_t kShotKind = 158;

} // namespace

Needle1::Needle1(const Angle& a, bool turnsBack)
    : NeedleBase(kHp, kCell, 0.0f, 0.0f), a(a), radius(kStartRadius), turnsBack(turnsBack) {
    offFieldRemoval = false;
    invincible = true;
    SetShape(Vesk::Ptr<Shape, 0>());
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
    if (!alive || frame < kGrownAge || frame % kInterval[d] != 0) return;
    RandomRing(*this, kShots[d], kShotSpeed, kShotKind, x, y);
}

void Needle1::AddToHash(StateHash& hash) const {
    NeedleBase::AddToHash(hash);
    hash.AddAngle("a", a);
    hash.Add("radius", radius);
    hash.Add("turnsBack", turnsBack);
}

} // namespace Boss2_2Classes

} // namespace Qor
