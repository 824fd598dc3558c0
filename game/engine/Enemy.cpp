/*
 * Carries an enemy from movement through damage to removal, and keeps the shared record by which
 * others follow it. Damage and the off-field check both end an enemy through Erase. OnErase and
 * the destructor share releaseInfo, so holders of the record find a null owner however the enemy
 * goes.
 */
#include "game/engine/Enemy.h"

#include "game/engine/Angle.h"
#include "game/engine/GamePanel.h"
#include "game/engine/Item.h"
#include "game/engine/Player.h"
#include "game/engine/StateHash.h"

namespace Qor {

Enemy::Enemy(int32_t hp, Vesk::Ptr<Shape, 0> shape, float x, float y)
    : Character(std::move(shape), x, y), hp(hp) {}

Enemy::~Enemy() {
    releaseInfo();
}

void Enemy::releaseInfo() {
    // Other holders can keep the record alive after Reset, so its owner must be nulled first. A
    // second call finds info empty and does nothing.
    if (info) info->owner = nullptr;
    info.Reset();
}

void Enemy::Update() {
    Character::Update();
    if (offFieldRemoval && IsOffField(x, y)) Erase();
}

void Enemy::OnErase() {
    releaseInfo();
}

void Enemy::Damage(int32_t power) {
    if (invincible) return;
    // An item for every 10 hit points crossed, every 7 with ship 2.
    const int32_t step = gamePanel->ship == 2 ? 7 : 10;
    const int32_t before = hp / step;
    hp -= power;
    if (hp <= 0) {
        hp = 0;
        Erase();
    }
    // With step 10, a hit of 10 on 25 hp gives 2 - 1 = 1 item. As hp is already clamped to 0,
    // overkill adds none.
    const int32_t count = before - hp / step;
    const Player* player = gamePanel->player;
    const int32_t kind = player && player->barrierOn ? 4 : 3;
    for (int32_t i = 0; i < count; ++i) {
        // Angle first, then distance (30 to 60): swapping the two draws would change every replay.
        const float u1 = gamePanel->NextUniform();
        Angle heading(u1 * 180.0f);
        const float u2 = gamePanel->NextUniform();
        const float distance = (u2 + 1.0f) * 30.0f;
        const float dx = heading.GetCos() * distance;
        const float dy = heading.GetSin() * distance;
        gamePanel->AddItem(new Item(x, y, dx, dy, kind));
    }
}

Vesk::Ptr<EnemyInfo, 0> Enemy::GetEnemyInfo() {
    if (!alive) return Vesk::MakePtr<EnemyInfo>(nullptr);
    if (!info) info = Vesk::MakePtr<EnemyInfo>(this);
    return info;
}

void Enemy::AddToHash(StateHash& hash) const {
    Character::AddToHash(hash);
    hash.Add("hp", hp);
    hash.Add("offFieldRemoval", offFieldRemoval);
    hash.Add("invincible", invincible);
}

} // namespace Qor
