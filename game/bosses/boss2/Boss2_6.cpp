#include "game/bosses/boss2/Boss2_6.h"

#include <algorithm>

#include "game/bosses/boss2/Boss2_fin.h"
#include "game/engine/EnemyVanishEffect.h"
#include "game/engine/GamePanel.h"
#include "game/engine/StateHash.h"

namespace Qor {

namespace {

constexpr const PhaseRow& kRow = PhaseRowOf("Boss2_6");
constexpr int32_t kRingCount[] = {14, 20, 26};
constexpr float kRingSpeed = 2.2f;
constexpr int32_t kRingKind = 33;
// The two wipers start at the ends of their swing.
constexpr float kLeftStart = -90.0f;
constexpr float kRightStart = 90.0f;

} // namespace

Boss2_6::Boss2_6(float x, float y, RecordPtr) : Boss2Base(kRow, x, y) {
    RegisterEnemyImages();
}

void Boss2_6::Run() noexcept {
    ClearToItems(*this);
    Wait(2);
    ClearToItems(*this);
    Wait(60);
    gamePanel->AddEnemyShot(new Boss2_6Classes::Laser1(Angle(kLeftStart)));
    gamePanel->AddEnemyShot(new Boss2_6Classes::Laser1(Angle(kRightStart)));
    needles.Add(*this, new Boss2_6Classes::Needle1(Angle(kLeftStart)));
    needles.Add(*this, new Boss2_6Classes::Needle1(Angle(kRightStart)));
    invincible = false;
    stop();
    // A draw nothing uses; later draws depend on it.
    gamePanel->NextUniform();
    for (;;) {
        RandomRing(*this, kRingCount[GetDifficulty()], kRingSpeed, kRingKind, x, y);
        Wait(80);
    }
}

STGScene* Boss2_6::CreateNext() {
    return NextPhase<Boss2_fin>();
}

void Boss2_6::AddToHash(StateHash& hash) const {
    Boss2Base::AddToHash(hash);
    hash.Add("needles", uint64_t(needles.Size()));
}

namespace Boss2_6Classes {

namespace {

constexpr float kPivotX = 270.0f;
constexpr float kPivotY = 100.0f;
constexpr float kSwingStep = 1.2f;
constexpr float kLaserWidth = 10.0f;
constexpr float kLaserLength = 240.0f;
constexpr int32_t kLaserKind = 0;
constexpr int32_t kWarning = 60;
constexpr int32_t kHp = 1000;
constexpr int32_t kCell = 2;
constexpr float kReach = 250.0f;
// The needle slides out over these steps, and fires only after them.
constexpr int32_t kSlide = 60;
constexpr int32_t kInterval[] = {17, 14, 10};
constexpr int32_t kShots[] = {12, 16, 22};
constexpr float kShotSpeed = 1.8f;
constexpr int32_t kShotKind = 158;

void turn(Angle& a) {
    Angle step(kSwingStep);
    a += step;
}

} // namespace

Angle Swing(Angle& a) {
    return Angle(90.0f + 90.0f * a.GetSin());
}

Laser1::Laser1(const Angle& a)
    : PutLaser(kPivotX, kPivotY, kLaserWidth, kLaserLength, kLaserKind, kWarning, Angle()), a(a) {
    SetAngle(Swing(this->a));
}

void Laser1::Update() {
    PutLaser::Update();
    turn(a);
    SetAngle(Swing(a));
}

void Laser1::AddToHash(StateHash& hash) const {
    PutLaser::AddToHash(hash);
    hash.AddAngle("a", a);
}

Needle1::Needle1(const Angle& a) : NeedleBase(kHp, kCell, kPivotX, kPivotY), a(a) {
    offFieldRemoval = false;
    invincible = true;
    SetShape(Vesk::Ptr<Shape, 0>());
}

void Needle1::Update() {
    Enemy::Update();
    turn(a);
    Angle phi = Swing(a);
    const float out = kReach * (float(std::min(frame, kSlide)) / float(kSlide));
    x = kPivotX + out * phi.GetCos();
    y = kPivotY + out * phi.GetSin();
    const int32_t d = GetDifficulty();
    if (!alive || frame <= kSlide || frame % kInterval[d] != 0) return;
    RandomRing(*this, kShots[d], kShotSpeed, kShotKind, x, y);
}

void Needle1::AddToHash(StateHash& hash) const {
    NeedleBase::AddToHash(hash);
    hash.AddAngle("a", a);
}

} // namespace Boss2_6Classes

} // namespace Qor
