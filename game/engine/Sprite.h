// Base of everything that moves in the play field: position, velocity, age and the kill protocol.
// Play-field objects live on the TLSF heap and are owned by the play screen's lists.
#pragma once

#include <cstdint>

#include "framework/core/NoncopyableAllocatorObjBase.h"
#include "framework/core/TlsfStaticAllocator.h"
#include "game/engine/GamePanelProxy.h"

namespace Vesk::Game {
class Graphics2D;
}

namespace Qor {

class StateHash;

// The play field grown by 64 pixels on every side; a position on a border value is inside.
bool IsOffField(float x, float y);

class Sprite : public GamePanelProxy,
               public Vesk::NoncopyableAllocatorObjBase<Vesk::TlsfStaticAllocator> {
public:
    ~Sprite() override;

    // One simulation step; by default the movement: position += velocity, frame += 1.
    virtual void Update();
    virtual void Draw(Vesk::Game::Graphics2D* graphics) = 0;
    // Called once, when the object is killed, before alive is cleared.
    virtual void OnErase();

    // Every kill: OnErase then alive cleared, only while alive. The play screen deletes the
    // object in the step's deletion pass.
    void Erase();

    // The object's simulation fields, its type first; every class with fields of its own adds
    // them after its base's. Drawing state stays out.
    virtual void AddToHash(StateHash& hash) const;

    float x;
    float y;
    float vx = 0.0f;
    float vy = 0.0f;
    int32_t frame = 0;
    bool alive = true;

protected:
    // The owner is the play screen named by currentGamePanel.
    Sprite(float x, float y) : x(x), y(y) {}
};

} // namespace Qor
