#include "game/bosses/midboss2/BossH2_fin.h"

#include "game/bosses/BossVanishEffect.h"
#include "game/engine/GamePanel.h"
#include "game/engine/Item.h"
#include "game/stages/DrawStage2Background.h"
#include "game/stages/Stage2_2.h"

namespace Qor {

namespace {

constexpr int32_t kBombItem = 1;
// The bomb pops this far straight up.
constexpr float kBombRise = -60.0f;

} // namespace

// The order fixes the draws: the point items' first, then the bomb's own.
BossH2_fin::BossH2_fin(float x, float y, ImagePtr backdrop)
    : FinScene(x, y, NewRing<BossH2VanishEffect>), backdrop(std::move(backdrop)) {
    DropItems(30, x, y);
    gamePanel->AddItem(new Item(x, y, 0.0f, kBombRise, kBombItem));
}

void BossH2_fin::Run() noexcept {
    Close(kShortWait);
}

void BossH2_fin::DrawBackground(Vesk::Game::Graphics3D* graphics) {
    DrawStage2Background(graphics, backdrop, gamePanel->frame);
}

STGScene* BossH2_fin::CreateNext() {
    return new Stage2_2;
}

} // namespace Qor
