/*
 * Builds needles that take no part in collisions and ties their lives to the phase that spawned
 * them. Add records a needle before the enemy list takes it over, and the list's destructor later
 * erases the ones still there.
 */
#include "game/bosses/boss2/Boss2NeedlePhase.h"

#include "game/engine/EnemyVanishEffect.h"
#include "game/engine/GamePanel.h"
#include "game/engine/StateHash.h"

namespace Qor {

namespace {

constexpr int32_t kHp = 1000;
constexpr int32_t kCell = 2;
constexpr float kShotSpeed = 1.8f;
constexpr int32_t kShotKind = 158;

} // namespace

Boss2Needle::Boss2Needle(const Angle& a, float x, float y) : NeedleBase(kHp, kCell, x, y), a(a) {
    offFieldRemoval = false;
    invincible = true;
    SetShape(Vesk::Ptr<Shape, 0>());
}

void Boss2Needle::fireRing(int32_t m) {
    RandomRing(*this, m, kShotSpeed, kShotKind, x, y);
}

void Boss2Needle::AddToHash(StateHash& hash) const {
    NeedleBase::AddToHash(hash);
    hash.AddAngle("a", a);
}

NeedleList::~NeedleList() {
    // The order of the tests matters: the needle pointer may be followed only once its record,
    // held by the entry, still shows an owner.
    for (const Entry& entry : entries)
        if (entry.info && entry.info->owner && entry.needle->alive) entry.needle->Erase();
}

void NeedleList::Add(GamePanelProxy& owner, Enemy* needle) {
    entries.push_back({needle->GetEnemyInfo(), needle});
    owner.AddEnemy(needle);
}

Boss2NeedlePhase::Boss2NeedlePhase(const PhaseRow& row, float x, float y) : Boss2Base(row, x, y) {
    RegisterEnemyImages();
}

void Boss2NeedlePhase::AddToHash(StateHash& hash) const {
    Boss2Base::AddToHash(hash);
    hash.Add("needles", uint64_t(needles.Size()));
}

void Boss2NeedlePhase::openFire() {
    invincible = false;
    stop();
    gamePanel->NextUniform();
}

} // namespace Qor
