#include "game/engine/BossScene.h"

#include "game/engine/StateHash.h"

namespace Qor {

BossScene::BossScene(int32_t hp, Vesk::Ptr<Shape, 0> shape, float x, float y)
    : x(x), y(y), hitShape(std::move(shape)), hp(hp) {
    isBoss = true;
}

BossScene::~BossScene() = default;

void BossScene::Move() {
    x += vx;
    y += vy;
}

void BossScene::AddToHash(StateHash& hash) const {
    STGScene::AddToHash(hash);
    hash.Add("boss x", x);
    hash.Add("boss y", y);
    hash.Add("boss vx", vx);
    hash.Add("boss vy", vy);
    hash.Add("boss alive", alive);
    hash.Add("boss hp", hp);
    hash.Add("boss invincible", invincible);
}

Vesk::Ptr<Shape, 0> BossScene::GetHitShape() const {
    return alive ? hitShape : Vesk::Ptr<Shape, 0>();
}

void BossScene::SetShape(Vesk::Ptr<Shape, 0> shape) {
    hitShape = std::move(shape);
}

// The scene is finished here, never through Finish: that would yield when called from a script.
void BossScene::Damage(int32_t power) {
    if (invincible) return;
    hp -= power;
    if (hp > 0) return;
    hp = 0;
    alive = false;
    finished = true;
}

} // namespace Qor
