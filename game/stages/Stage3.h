// Stage 3, the last: ring-firing eyes, spiral needles, lines of eyes, the dark ball whose bullets
// turn as they fly and six circling flames, inside the tunnel; then the final boss.
#pragma once

#include <cstdint>

#include "framework/core/Ptr.h"
#include "framework/game/image/Image.h"
#include "game/engine/Angle.h"
#include "game/engine/NeedleBase.h"
#include "game/engine/STGScene.h"
#include "game/engine/SimpleShot.h"
#include "game/stages/DarkBallBase.h"
#include "game/stages/FireBase.h"
#include "game/stages/WingEyeBase.h"

namespace Qor {

class Stage3 : public STGScene {
public:
    Stage3();
    // The opening, the timeline, and the hand-over 3690 steps after the start.
    void Run() noexcept override;
    void DrawBackground(Vesk::Game::Graphics3D* graphics) override;
    void DrawOverlay(Vesk::Game::Graphics2D*) override {}
    // The final boss's first phase.
    STGScene* CreateNext() override;

    // The tunnel's texture.
    Vesk::Ptr<Vesk::Game::Image> backdrop;
};

namespace Stage3Classes {

// Crosses the field fast, firing a ring every 10 steps; vulnerable from age 20.
class FastEnemy final : public WingEyeBase {
public:
    struct Spawn {
        float x, y, vx, vy;
        int32_t bulletKind;
        // Degrees.
        float ringBaseAngle;
    };

    explicit FastEnemy(const Spawn& spawn);

    void Update() override;
    void OnErase() override;
    void AddToHash(StateHash& hash) const override;

    int32_t bulletKind;
    // Degrees.
    float ringBaseAngle;
    // 4, 6 or 8 by difficulty.
    int32_t ringCount;
};

// Sinks, stops, fires two counter-turning crosses from age 140 to 540 and rises from age 521.
class Spiralenem final : public NeedleBase {
public:
    // Draws its phase.
    Spiralenem(float x, float y);

    void Update() override;
    void OnErase() override;
    void AddToHash(StateHash& hash) const override;

    // Degrees; 12 more after every volley.
    float phase;
};

// Crosses the top of the field sideways, firing downward; vulnerable from age 56.
class Curten final : public WingEyeBase {
public:
    Curten(float x, float y, float vx);

    void Update() override;
    void OnErase() override;
};

// Sinks and stops, scattering items, fires 40 volleys of turning bullets, then rises.
class LastDark final : public DarkBallBase {
public:
    LastDark(float x, float y);

    void Update() override;
    void OnErase() override;
    void AddToHash(StateHash& hash) const override;

    // Which way the next volley's bullets turn; flips after every volley.
    bool turn = true;
};

// Flies 50 steps, then becomes a slower bullet turned by 45 degrees one way or the other.
class chnShot final : public SimpleShot {
public:
    chnShot(bool turn, const Angle& heading, float x, float y);

    void Update() override;
    void AddToHash(StateHash& hash) const override;

    int32_t nextKind;
    Angle nextHeading;
};

// Flies in toward the field's centre, circles it from age 100 to 700 firing, then leaves.
class Kagome final : public FireBase {
public:
    Kagome(const Angle& heading, float x, float y);

    void Update() override;
    void OnErase() override;
    void AddToHash(StateHash& hash) const override;

    // Toward the centre while circling.
    Angle heading;
    // 32 between volleys.
    int32_t bulletKind = 32;
    bool circling = true;

private:
    void fireSpread();
    void circle();
    void fireFan();
    void fireAimed();
    void leave();
};

} // namespace Stage3Classes

} // namespace Qor
