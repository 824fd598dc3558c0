#include "game/engine/GamePanelProxy.h"

namespace Qor {

GamePanel* currentGamePanel = nullptr;

GamePanelProxy::~GamePanelProxy() = default;

} // namespace Qor
