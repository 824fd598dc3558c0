// Enemy base: hit points, damage with its dream-item drop, off-field removal, and the shared
// record through which others follow an enemy without owning it.
#pragma once

#include <cstdint>

#include "game/engine/Character.h"

namespace Qor {

class Enemy;

// Counted; owner is null once the enemy is gone. Holders test it before every use.
struct EnemyInfo {
    explicit EnemyInfo(Enemy* owner) : owner(owner) {}
    Enemy* owner;
};

class Enemy : public Character {
public:
    ~Enemy() override;

    // Movement, then the off-field kill when offFieldRemoval is set.
    void Update() override;
    // Clears the record's owner and lets go of the record.
    void OnErase() override;

    // Lowers hp (never below 0; 0 kills) and drops one item for every multiple of the item
    // step that hp crossed. Nothing while invincible.
    void Damage(int32_t power);
    // The enemy's own record while alive (made on the first request); a new ownerless one on
    // every call once it is dead.
    Vesk::Ptr<EnemyInfo, 0> GetEnemyInfo();
    void AddToHash(StateHash& hash) const override;

    int32_t hp;
    bool offFieldRemoval = false;
    bool invincible = false;
    Vesk::Ptr<EnemyInfo, 0> info;

protected:
    Enemy(int32_t hp, Vesk::Ptr<Shape, 0> shape, float x, float y);
    void releaseInfo();
};

} // namespace Qor
