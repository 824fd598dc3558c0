// Root base of every scene and play-field object: the play screen it belongs to.
#pragma once

namespace Qor {

class GamePanel;

// The play screen under construction or running; objects take their owner from it when built.
extern GamePanel* currentGamePanel;

class GamePanelProxy {
public:
    GamePanelProxy() : gamePanel(currentGamePanel) {}
    virtual ~GamePanelProxy();

    // Not owned. The play screen sets it again whenever it starts a scene.
    GamePanel* gamePanel;
};

} // namespace Qor
