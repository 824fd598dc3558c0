#include "game/bosses/midboss2/BossH2_fin.h"

#include "game/engine/EnemyVanishEffect.h"
#include "game/engine/GamePanel.h"
#include "game/engine/Item.h"
#include "game/stages/Stage2_2.h"

namespace Qor {

namespace {

constexpr int32_t kBombItem = 1;

} // namespace

// The order fixes the draws: 30 point items, then the bomb's own two.
BossH2_fin::BossH2_fin(float x, float y, Vesk::Ptr<Vesk::Game::Image> backdrop)
    : backdrop(std::move(backdrop)) {
    RegisterEnemyImages();
    AddEffect(new EnemyVanishEffect(x, y));
    DropItems(30, x, y);
    gamePanel->AddItem(new Item(x, y, 0.0f, -60.0f, kBombItem));
}

void BossH2_fin::Run() noexcept {
    Finish();
}

STGScene* BossH2_fin::CreateNext() {
    return new Stage2_2;
}

} // namespace Qor
