// Base of the closing scenes that follow a boss's last phase: the explosion and the boss's ring
// where it died, every shot turned into items, a burst of the vanish sound, a wait and the end.
// No boss: nothing to hit, no gauge, no sprite. Stage1FinScene adds the stage-1 scenery.
#pragma once

#include <cstdint>

#include "framework/core/Ptr.h"
#include "framework/game/image/Image.h"
#include "game/engine/Effect.h"
#include "game/engine/STGScene.h"

namespace Qor {

class FinScene : public STGScene {
public:
    using ImagePtr = Vesk::Ptr<Vesk::Game::Image>;
    // The boss's ring at (x, y), new on the TLSF heap.
    using MakeRing = Effect* (*)(float x, float y);

    void DrawOverlay(Vesk::Game::Graphics2D*) override {}
    // Null: a stage boss's closing ends the stage.
    STGScene* CreateNext() override { return nullptr; }

protected:
    // The last waits of the short and the long script.
    static constexpr int32_t kShortWait = 20;
    static constexpr int32_t kLongWait = 140;

    // The enemy sheets registered, then the explosion and the ring at (x, y).
    FinScene(float x, float y, MakeRing makeRing);
    // The script: clear, wait 2, clear, the vanish sound in every 4th of 30 steps, lastWait,
    // finish.
    void Close(int32_t lastWait);
};

template <class Ring> Effect* NewRing(float x, float y) {
    return new Ring(x, y);
}

// The stage-1 closing scenes: the sky handed over by the last phase, the clouds loaded after
// the effects.
class Stage1FinScene : public FinScene {
public:
    void DrawBackground(Vesk::Game::Graphics3D* graphics) override;

    // Released clouds first.
    ImagePtr sky;
    ImagePtr clouds;

protected:
    Stage1FinScene(float x, float y, ImagePtr sky, MakeRing makeRing);
};

} // namespace Qor
