// The final boss's last phase: four timers at once, curving lasers that fly straight for about
// three seconds and then bend, rings of paired bullets that part, rails dropping mines that burst
// into three, and a sideways move every 160 steps.
#pragma once

#include <cstdint>

#include "game/bosses/boss3/Boss3Base.h"
#include "game/engine/Angle.h"
#include "game/engine/CurvedLaser.h"
#include "game/engine/SimpleShot.h"

namespace Qor {

class Boss3_10 final : public Boss3Base {
public:
    Boss3_10(float x, float y, ImagePtr sheet, ImagePtr circle1);
    void Run() noexcept override;
    // The closing scene.
    STGScene* CreateNext() override;

private:
    void laser();
    void ring();
    void rails();
};

namespace Boss3_10Classes {

// A laser of 100 points at 1.2 a step that turns by step degrees a step, the way sign says, from
// age start to age end inclusive.
class Curving final : public CurvedLaser {
public:
    Curving(int32_t start, int32_t end, float step, const Angle& heading, int32_t sign, float x,
            float y);

    void Update() override;
    void AddToHash(StateHash& hash) const override;

    int32_t start;
    int32_t end;
    Angle heading;
    // Degrees.
    float step;
    // +1 clockwise on the screen, -1 the other way.
    int32_t sign;
};

// Flies at 1.3 a step along degrees and turns by turn degrees at age 23; always drawn unturned.
class stAgo final : public SimpleShot {
public:
    stAgo(float turn, float x, float y, float degrees);

    void Update() override;
    void AddToHash(StateHash& hash) const override;

    Angle startHeading;
    float degrees;
    float turn;
};

// Flies at 1.5 a step along degrees, dropping a mine every 40, 30 or 20 steps up to age 180.
class Rail final : public SimpleShot {
public:
    // Takes one draw, kept but never used.
    Rail(float x, float y, float degrees);

    void Update() override;
    void AddToHash(StateHash& hash) const override;

    float unused;
};

// A still mine that bursts into three bullets 120 degrees apart at age 40, and goes.
class nonJiki final : public SimpleShot {
public:
    nonJiki(const Angle& heading, float x, float y);

    void Update() override;
};

} // namespace Boss3_10Classes

} // namespace Qor
