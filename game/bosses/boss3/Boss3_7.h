// The final boss's seventh phase: every 140 steps a slow ring of bullets that lay mines along
// their paths, each mine firing three shots at the player, then six double fans around the
// player's direction, then a move, alternately over the player and to a random x.
#pragma once

#include "game/bosses/boss3/Boss3Base.h"
#include "game/engine/SimpleShot.h"

namespace Qor {

// Still gliding home for 10 steps after it becomes vulnerable.
class Boss3_7 final : public Boss3Base {
public:
    Boss3_7(float x, float y, ImagePtr sheet, ImagePtr circle1);
    void Run() noexcept override;
    STGScene* CreateNext() override;

private:
    void ring();
    void fans();
};

namespace Boss3_7Classes {

class DivShot final : public SimpleShot {
public:
    // Kind 58 drawn at 0 degrees, flying at 1 along travel.
    DivShot(Angle travel, float x, float y);

    // The move; every 45 steps of age up to 300, still alive, a mine where it stands.
    void Update() override;
};

class DriShot final : public SimpleShot {
public:
    // A still kind-38 mine drawn at 0 degrees.
    DriShot(float x, float y);

    // At age 60, still alive, three shots at the player and 120 degrees apart, behind a
    // 12-step delay; then it is gone.
    void Update() override;
};

} // namespace Boss3_7Classes

} // namespace Qor
