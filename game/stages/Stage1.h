// The first half of stage 1: from the white flash over the night sky to the mid-boss, with the
// enemies and bullets of that half.
#pragma once

#include <cstdint>

#include "framework/core/Ptr.h"
#include "framework/game/image/Image.h"
#include "game/engine/Angle.h"
#include "game/engine/STGScene.h"
#include "game/engine/SimpleShot.h"
#include "game/stages/WhiteEffect.h"
#include "game/stages/WingEyeBase.h"

namespace Qor {

class Stage1 : public STGScene {
public:
    Stage1();
    // The opening, the timeline, and the hand-over in its 2536th step.
    void Run() noexcept override;
    void DrawBackground(Vesk::Game::Graphics3D* graphics) override;
    void DrawOverlay(Vesk::Game::Graphics2D*) override {}
    // The mid-boss's first phase.
    STGScene* CreateNext() override;

    // Released clouds first.
    Vesk::Ptr<Vesk::Game::Image> sky;
    Vesk::Ptr<Vesk::Game::Image> clouds;

private:
    void firstWave();
};

namespace Stage1Classes {

// Dives in from the top and swings back out to its side; on HARD it aims two shots.
class firstEnem : public WingEyeBase {
public:
    // direction: +1 swings right, -1 left.
    firstEnem(int32_t direction, float x, float y);
    void Update() override;
    void OnErase() override;
    void AddToHash(StateHash& hash) const override;

    int32_t direction;
};

// Falls in, turns a half circle back up, and throws falling shots half-way.
class Uenemy : public WingEyeBase {
public:
    // Enters at (x, -10).
    Uenemy(int32_t direction, float x);
    void Update() override;
    void OnErase() override;
    void AddToHash(StateHash& hash) const override;

    int32_t direction;
    // The heading of the half circle.
    Angle turn;
};

// Crosses the field, slowing and climbing back, firing curving rings.
class Exhibit : public WingEyeBase {
public:
    struct Spawn {
        float x, y, vx, vy;
    };
    explicit Exhibit(const Spawn& spawn);
    void Update() override;
    // Drops its items however it goes.
    void OnErase() override;
    void AddToHash(StateHash& hash) const override;

    // The run's difficulty when it was spawned, which chooses its bullet.
    int32_t difficulty;
};

// Falls in, stops, drifts toward its edge and fires rings of colour-changing shots.
class WingEye3 : public WingEyeBase {
public:
    WingEye3(int32_t hp, float x, float y, float vy);
    void Update() override;
    // Drops its items however it goes.
    void OnErase() override;
};

// A bullet thrown up that falls faster and faster, to just above 3.2 pixels a step.
class FallShot : public SimpleShot {
public:
    // The velocity is speed along heading, whose vector form is cached into the caller's angle.
    FallShot(Angle& heading, float speed, float x, float y);
    void Update() override;
};

// Turns by a degree a step for its first 50 steps; every 32 steps it speeds up by a pixel a step
// and moves on to the next of sixteen colours, cross-fading into it.
class RotShot : public AngleShot {
public:
    static constexpr int32_t kFirstKind = 80;
    static constexpr int32_t kColours = 16;

    RotShot(Angle& heading, bool clockwise, float x, float y);
    void Update() override;
    void Draw(Vesk::Game::Graphics2D* graphics) override;
    void AddToHash(StateHash& hash) const override;

    Angle turnStep;
    Vesk::Ptr<Vesk::Game::Image> currentColour;
    Vesk::Ptr<Vesk::Game::Image> nextColour;
    // The kind of nextColour is kFirstKind + colourIndex.
    int32_t colourIndex = 1;
};

// Curves by its turn for ever at a constant speed.
class RotShot2 : public AngleShot {
public:
    RotShot2(Angle& heading, float speed, int32_t bulletKind, float turn, float x, float y);
    void Update() override;
    void AddToHash(StateHash& hash) const override;

    // Degrees a step.
    float turn;
};

} // namespace Stage1Classes

} // namespace Qor
