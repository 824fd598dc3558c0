// The second half of stage 2, after the mid-boss: blood circles, a dark ball with looping lasers,
// winged eyes with straight lasers and curling bullets, and the first half's big eyes and flames
// under this half's names.
#pragma once

#include <cstdint>

#include "framework/core/Ptr.h"
#include "framework/game/image/Image.h"
#include "game/engine/Angle.h"
#include "game/engine/CurvedLaser.h"
#include "game/engine/Effect.h"
#include "game/engine/Enemy.h"
#include "game/engine/Laser.h"
#include "game/engine/STGScene.h"
#include "game/engine/SimpleShot.h"
#include "game/stages/DarkBallBase.h"
#include "game/stages/Stage2Classes.h"
#include "game/stages/WingEyeBase.h"

namespace Qor {

class Stage2_2 : public STGScene {
public:
    Stage2_2();
    // A wait of 80 with the first half's music playing on, the timeline, and the hand-over in
    // its 3142nd step on every difficulty.
    void Run() noexcept override;
    void DrawBackground(Vesk::Game::Graphics3D* graphics) override;
    void DrawOverlay(Vesk::Game::Graphics2D*) override {}
    // The stage boss's first phase.
    STGScene* CreateNext() override;

    Vesk::Ptr<Vesk::Game::Image> backdrop;

private:
    void firstCircles();
    void secondCircles();
    void thirdCircles();
    void circlesAtPlayer(int32_t count, int32_t gap);
    void ballAndFires();
};

namespace Stage2_2Classes {

// Sinks to y 221, leaves a straight laser below it and fires seven volleys of curling pairs,
// then sinks out.
class WingEye1 : public WingEyeBase {
public:
    // Two draws: the wing phase, then one heading for both volleys.
    explicit WingEye1(float x);

    void Update() override;
    // Shot down: the vanish effect and 15 items.
    void OnErase() override;
    void AddToHash(StateHash& hash) const override;

    // Turn by -10 and +10 after every volley.
    Angle volleyA;
    Angle volleyB;

private:
    void volley();
    void restartWings();
};

// A bar 500 long straight down from where its eye stood at the eye's age 60; harmless for 49
// steps, gone at age 160 or the step after its eye is.
class WELaser1 : public PutLaser {
public:
    explicit WELaser1(const Vesk::Ptr<EnemyInfo, 0>& owner);

    void Update() override;

    Vesk::Ptr<EnemyInfo, 0> owner;
};

// Turns by one degree a step, clockwise or not, for its first 79 steps, then flies straight.
class WEShot1 : public AngleShot {
public:
    WEShot1(Angle heading, bool turnClockwise, float x, float y);

    void Update() override;
    void AddToHash(StateHash& hash) const override;

    bool turnClockwise;
};

// Six magic circles closing in on one point under the enemies; at age 60 they meet and burst
// into bullets and blood. Never hit.
class BloodCircle : public Effect {
public:
    BloodCircle(float x, float y);

    void Update() override;
    // Additive, nothing while the sheet is not registered; the context is left at blend 1 and
    // alpha 255.
    void Draw(Vesk::Game::Graphics2D* graphics) override;
    void AddToHash(StateHash& hash) const override;

    Vesk::Ptr<Vesk::Game::Image> image;
    // 3 degrees more every step.
    Angle spin;
};

// Sinks to y 171 and throws two volleys of 16 looping lasers, then leaves downwards.
class Ball2 : public DarkBallBase {
public:
    Ball2();

    void Update() override;
    // Shot down: the vanish effect and 20 items.
    void OnErase() override;
    void AddToHash(StateHash& hash) const override;

    Angle descent;

private:
    void volley(bool mirrored);
};

// Loops 140 pixels out along its heading and back, to one side (the other when mirrored), then
// turns about and curls away at 3.7 pixels a step.
class BallLaser1 : public CurvedLaser {
public:
    BallLaser1(float x, float y, const Angle& heading, bool mirrored);

    void Update() override;
    void AddToHash(StateHash& hash) const override;

    Angle heading;
    // Where the loop starts and ends.
    float originX;
    float originY;
    bool mirrored;

private:
    void steerHead();
    void turn();
};

// The first half's classes under this half's names: the same steps, draws and spawns. The big
// eyes make this half's laser.
class BloodShot : public Stage2Classes::BloodShot {
public:
    using Stage2Classes::BloodShot::BloodShot;
};

class WELaser2 : public Stage2Classes::WELaser2 {
public:
    using Stage2Classes::WELaser2::WELaser2;
};

class WingEye3 : public Stage2Classes::WingEye3 {
public:
    WingEye3() : Stage2Classes::WingEye3(Stage2Classes::NewLaser<WELaser2>) {}
};

class WingEye4 : public Stage2Classes::WingEye4 {
public:
    WingEye4() : Stage2Classes::WingEye4(Stage2Classes::NewLaser<WELaser2>) {}
};

class Fire1 : public Stage2Classes::Fire1 {
public:
    using Stage2Classes::Fire1::Fire1;
};

} // namespace Stage2_2Classes

} // namespace Qor
