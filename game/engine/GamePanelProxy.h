// Root base of every scene and play-field object: the play screen it belongs to, and the spawn
// helpers scripts and objects reach the play screen through.
#pragma once

#include <cstdint>

namespace Qor {

class Angle;
class Effect;
class Enemy;
class GamePanel;
class SimpleShot;

// The play screen under construction or running; objects take their owner from it when built.
extern GamePanel* currentGamePanel;

class GamePanelProxy {
public:
    GamePanelProxy() : gamePanel(currentGamePanel) {}
    virtual ~GamePanelProxy();

    int32_t GetDifficulty() const;
    // The play screen owns what it is handed.
    void AddEnemy(Enemy* enemy);
    void AddEffect(Effect* effect);
    // A shot of bulletKind at (x, y) along dir at a constant speed; delay 0 puts it in play at
    // once, any other delay behind a delay effect. dir receives its vector form.
    void AddAngleShot(Angle& dir, float speed, int32_t bulletKind, int32_t delay, float x, float y);
    // The shot behind a delay effect of the given frames.
    void AddDelayedShot(SimpleShot* shot, int32_t frames);
    // count point items burst from (x, y), mostly upward; nothing for count <= 0.
    void DropItems(int32_t count, float x, float y);
    // A bullet of kind 169 with the velocity (vx, vy).
    void AddXYShot(float x, float y, float vx, float vy);
    // A delayed bullet of kind 20 thrown up from (x, 120), falling under per-axis limits.
    void AddDelayedXYShot(float x, float vx, float limitVx, float limitVy);

    // Not owned. The play screen sets it again whenever it starts a scene.
    GamePanel* gamePanel;
};

class Sprite;

// The heading from (x, y), or from a sprite, to the player as this step sees it; toward (0, 0)
// when the run has no player.
Angle AimAtPlayer(const GamePanelProxy& of, float x, float y);
Angle AimAtPlayer(const Sprite& from);

} // namespace Qor
