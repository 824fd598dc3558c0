#include "game/engine/GamePanelProxy.h"

#include "game/engine/GamePanel.h"
#include "game/engine/Item.h"

namespace Qor {

GamePanel* currentGamePanel = nullptr;

GamePanelProxy::~GamePanelProxy() = default;

int32_t GamePanelProxy::GetDifficulty() const {
    return gamePanel->difficulty;
}

void GamePanelProxy::AddEnemy(Enemy* enemy) {
    gamePanel->AddEnemy(enemy);
}

void GamePanelProxy::AddEffect(Effect* effect) {
    gamePanel->AddEffect(effect);
}

void GamePanelProxy::DropItems(int32_t count, float x, float y) {
    if (count <= 0) return;
    const float spread = count == 1 ? 0.0f : count <= 4 ? 28.0f : 7.0f * float(count);
    const float reduced = 0.8f * spread;
    for (int32_t i = 0; i < count; ++i) {
        const float u1 = gamePanel->NextUniform();
        const float dy = (u1 - 0.7f) * reduced - 60.0f;
        const float u2 = gamePanel->NextUniform();
        const float dx = (u2 - 0.5f) * reduced;
        gamePanel->AddItem(new Item(x, y, dx, dy, 0));
    }
}

} // namespace Qor
