#include "game/engine/EnemyVanishEffect.h"

#include "game/app/data/SoundHelpers.h"

namespace Qor {

namespace {

// Over the items, under the player shots.
constexpr int32_t kLayer = 3;

} // namespace

EnemyVanishEffect::EnemyVanishEffect(float x, float y) : Effect(x, y, kLayer) {
    PlaySound(L"sound/vanish.wav");
}

void EnemyVanishEffect::Draw(Vesk::Game::Graphics2D*) {}

} // namespace Qor
