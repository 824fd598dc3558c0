// The second half of stage 1, after the mid-boss: laser-firing dark balls, flames, sweeps of
// winged eyes and spinners, and a half ring of bursting shots, on to the stage boss.
#pragma once

#include <cstdint>

#include "framework/core/Ptr.h"
#include "framework/game/image/Image.h"
#include "game/engine/STGScene.h"
#include "game/engine/SimpleShot.h"
#include "game/stages/DarkBallBase.h"
#include "game/stages/FireBase.h"
#include "game/stages/SpinSpinBase.h"
#include "game/stages/WingEyeBase.h"

namespace Qor {

class Stage1_2 : public STGScene {
public:
    Stage1_2();
    // The stage-1 music plays on; the timeline, and the hand-over in its 2212th step (2312th on
    // HARD).
    void Run() noexcept override;
    void DrawBackground(Vesk::Game::Graphics3D* graphics) override;
    void DrawOverlay(Vesk::Game::Graphics2D*) override {}
    // The stage boss's first phase.
    STGScene* CreateNext() override;

    // Released clouds first.
    Vesk::Ptr<Vesk::Game::Image> sky;
    Vesk::Ptr<Vesk::Game::Image> clouds;
};

namespace Stage1_2Classes {

// Comes down, stops, fires nine aimed lasers and climbs away.
class SlowAndFast : public DarkBallBase {
public:
    SlowAndFast(float x, float y);
    void Update() override;
    // Shot down: 16 items.
    void OnErase() override;
};

// Comes down, fires a ring, sweeps sideways and turns up at the field's side.
class LinedEnemy : public WingEyeBase {
public:
    LinedEnemy(float x, float y);
    void Update() override;
    // Shot down: 16 revenge shots and 10 items.
    void OnErase() override;
};

// Where a flame comes in and goes after its stop.
struct Fire1Path {
    float x;
    float vx;
    float vy;
    // The way it leaves at the end.
    bool exitRight;
    float secondVx;
    float secondVy;
};

// Comes in, stops, moves on, stops again and leaves upward; fires from NORMAL on.
class Fire1 : public FireBase {
public:
    static constexpr float kStartY = -10.0f;

    explicit Fire1(const Fire1Path& path);
    void Update() override;
    // Shot down: 6 items.
    void OnErase() override;
    void AddToHash(StateHash& hash) const override;

    bool exitRight;
    float secondVx;
    float secondVy;
};

// Falls straight through the field with one aimed shot.
class Straight : public SpinSpinBase {
public:
    Straight(float x, float y);
    void Update() override;
    // Shot down: 6 items.
    void OnErase() override;
};

// A bullet that hangs where it was laid and bursts at its burst age, sometimes firing one shot
// straight down.
class ExplodeShot : public SimpleShot {
public:
    // burstAge: 100 to 250 steps.
    ExplodeShot(int32_t bulletKind, float x, float y, float burstAge);
    void Update() override;
    void AddToHash(StateHash& hash) const override;

    // The kind of the shot a burst fires, from the burst's second fraction (0 to 1).
    static int32_t FiredKind(float u);

    float burstAge;
};

} // namespace Stage1_2Classes

} // namespace Qor
