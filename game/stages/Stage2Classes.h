// The enemies, bullets and effects of stage 2's first half: spinners, needles, flames and the
// magic circles that summon them, the dark ball's laser spirals, the bursting winged eyes and
// the big eyes' laser wheels. The second half's look-alikes derive from these.
#pragma once

#include <cstdint>

#include "framework/core/Ptr.h"
#include "framework/game/image/Image.h"
#include "game/engine/Angle.h"
#include "game/engine/Effect.h"
#include "game/engine/Enemy.h"
#include "game/engine/Laser.h"
#include "game/engine/NeedleBase.h"
#include "game/engine/SimpleShot.h"
#include "game/stages/DarkBallBase.h"
#include "game/stages/FireBase.h"
#include "game/stages/SpinSpinBase.h"
#include "game/stages/WingEyeBase.h"

namespace Qor {

namespace Stage2Classes {

// Falls in, swings a quarter circle about a centre 100 pixels to one side, fires one volley
// and darts out sideways.
class Spin1 : public SpinSpinBase {
public:
    // leftSide: the centre lies to the left and the spinner leaves to the left.
    Spin1(float x, float y, bool leftSide);

    void Update() override;
    void OnErase() override;
    void AddToHash(StateHash& hash) const override;

    bool leftSide;
    float centreX = 0.0f;
    float centreY = 0.0f;
    Angle orbit;
};

// Enters sideways, circles (270, 150) once with four volleys and leaves sideways.
class Spin2 : public SpinSpinBase {
public:
    // reverse: circles the other way round and leaves to the left.
    Spin2(float x, float y, float vx, bool reverse);

    void Update() override;
    void OnErase() override;
    void AddToHash(StateHash& hash) const override;

    Angle orbit;
    bool reverse;
};

// Sinks to y 171 and sweeps two spirals of lasers, the second turning back.
class Ball1 : public DarkBallBase {
public:
    Ball1(float x, float y);

    void Update() override;
    void OnErase() override;
    void AddToHash(StateHash& hash) const override;

    Angle heading;

private:
    // One laser along the heading, then the heading turned by turn degrees.
    void sweep(float turn);
};

// Drifts down and scatters bullets toward the player.
class Fire1 : public FireBase {
public:
    Fire1(float x, float y);

    void Update() override;
    void OnErase() override;
};

// Drifts down and throws three rings of needles.
class Needle1 : public NeedleBase {
public:
    Needle1(float x, float y);

    void Update() override;
    void OnErase() override;
};

// The flame a magic circle summons: sprays F-shots for 49 steps, then fades away at age 150.
class Fire2 : public FireBase {
public:
    // aimed: its shots come back at the player, else they fly on outward.
    Fire2(float x, float y, bool aimed);

    void Update() override;
    void OnErase() override;
    void AddToHash(StateHash& hash) const override;

    bool aimed;
};

// What both F-shots share: a speed drawn at spawn, braking to a stop at age 30, and a relaunch
// at a fixed age that changes their kind but not their drawn heading.
class FShot : public SimpleShot {
public:
    void Update() override;
    void AddToHash(StateHash& hash) const override;

    float ax;
    float ay;
    int32_t relaunchAge;

protected:
    // Draws its speed.
    FShot(Angle& heading, int32_t relaunchAge, float x, float y);
    // The new kind, velocity and sound.
    virtual void relaunch() = 0;
};

// Scatters, stops, and comes back at the player.
class FShot1 : public FShot {
public:
    FShot1(Angle& heading, int32_t relaunchAge, float x, float y)
        : FShot(heading, relaunchAge, x, y) {}

protected:
    void relaunch() override;
};

// Scatters, stops, and flies on outward near its spawn heading.
class FShot2 : public FShot {
public:
    FShot2(Angle& heading, int32_t relaunchAge, float x, float y)
        : FShot(heading, relaunchAge, x, y), spawnHeading(heading) {}

    void AddToHash(StateHash& hash) const override;

    Angle spawnHeading;

protected:
    void relaunch() override;
};

// A magic circle under the enemies: summons a Fire2 at age 60 and stays until it is gone.
class Circle1 : public Effect {
public:
    Circle1(bool aimed, float x, float y);

    void Update() override;
    // Additive, fading in while it shrinks to its size, turning; blend and alpha set back.
    void Draw(Vesk::Game::Graphics2D* graphics) override;
    void AddToHash(StateHash& hash) const override;

    // Empty while the sheet is not registered.
    Vesk::Ptr<Vesk::Game::Image> image;
    // Empty until the summon.
    Vesk::Ptr<EnemyInfo> flame;
    bool aimed;
};

// A drop of blood from a burst: brakes to rest in 30 steps and fades away at age 70.
class BloodShot : public AngleShot {
public:
    BloodShot(Angle& heading, float speed, float x, float y);

    void Update() override;
};

// Makes one blood drop of a burst; a class of a later scene makes its own.
using MakeBlood = Shot* (*)(Angle& heading, float speed, float x, float y);
template <class Blood> Shot* NewBlood(Angle& heading, float speed, float x, float y) {
    return new Blood(heading, speed, x, y);
}

// The winged eye's burst at from's position: two clouds of bullets and 50 drops of blood.
void Burst(Sprite& from, MakeBlood makeBlood);

// Flies down firing aimed columns and bursts at age 240, or when shot down.
class WingEye2 : public WingEyeBase {
public:
    explicit WingEye2(float x);

    void Update() override;
    // Shot down: the vanish effect and 10 items; in every case the burst.
    void OnErase() override;
};

class WELaser2;

// A big eye's hold on its main laser, shared with the laser: empty once the laser is erased or
// gone, whoever deletes it.
struct LaserLink {
    WELaser2* laser = nullptr;
};

// A spoke of a big eye's wheel: stands 30 pixels out from its eye and turns its aim toward the
// player a little every step; ends at age 300 or in the step after its eye is gone.
class WELaser2 : public PutLaser {
public:
    WELaser2(const Vesk::Ptr<EnemyInfo>& owner, const Angle& offset, int32_t laserKind);
    ~WELaser2() override;

    void Update() override;
    // Empties the link.
    void OnErase() override;
    void AddToHash(StateHash& hash) const override;

    Vesk::Ptr<EnemyInfo> owner;
    Angle aim;
    Angle offset;
    // Set by the eye that keeps this laser as its main one.
    Vesk::Ptr<LaserLink> link;

private:
    // The base point and heading from the aim, and the centre half the length out.
    void place(float ownerX, float ownerY);
};

// Makes one spoke of a big eye's wheel; the eyes of a later scene make their own laser class.
using MakeLaser = WELaser2* (*)(const Vesk::Ptr<EnemyInfo>& owner, const Angle& offset,
                                int32_t laserKind);
template <class Laser>
WELaser2* NewLaser(const Vesk::Ptr<EnemyInfo>& owner, const Angle& offset, int32_t laserKind) {
    return new Laser(owner, offset, laserKind);
}

// What both big eyes share: they sink in to (270, 221), open a wheel of lasers at age 60 and
// look along the main one while it lives; shot down, the vanish effect and 15 items.
class BigEye : public WingEyeBase {
public:
    void OnErase() override;
    void AddToHash(StateHash& hash) const override;

    // Empty until the wheel opens.
    Vesk::Ptr<LaserLink> mainLaser;

protected:
    explicit BigEye(MakeLaser makeLaser);

    // The base step, the sinking, the wheel and the look, in that order.
    void updateWheel();
    // Flaps and looks as before the wheel, and leaves downward.
    void leave(float vy);

    MakeLaser makeLaser;
};

// The big eye of a wheel of 3 spokes (5 on HARD); leaves at age 360.
class WingEye3 : public BigEye {
public:
    WingEye3() : WingEye3(NewLaser<WELaser2>) {}

    void Update() override;

protected:
    explicit WingEye3(MakeLaser makeLaser) : BigEye(makeLaser) {}
};

// As WingEye3, with rings of bullet fans while the wheel turns; leaves at age 380.
class WingEye4 : public BigEye {
public:
    WingEye4() : WingEye4(NewLaser<WELaser2>) {}

    void Update() override;

protected:
    explicit WingEye4(MakeLaser makeLaser) : BigEye(makeLaser) {}

private:
    void fireFanRing(float base);
};

} // namespace Stage2Classes

} // namespace Qor
