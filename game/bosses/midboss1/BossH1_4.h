// The stage-1 mid-boss's last phase: a ring of bullet pairs that part at a fixed age, and two
// volleys of fans, the second turned 15 degrees further.
#pragma once

#include <cstdint>

#include "game/bosses/midboss1/BossH1Base.h"
#include "game/engine/SimpleShot.h"

namespace Qor {

class BossH1_4 final : public BossH1Base {
public:
    BossH1_4(float x, float y, ImagePtr eye, ImagePtr sky);
    void Run() noexcept override;
    // The closing scene.
    STGScene* CreateNext() override;
};

namespace BossH1_4Classes {

class Chn final : public SimpleShot {
public:
    // Flies along heading at 2.4; turnMode 1 turns +60 degrees at age 50, 0 turns -60.
    Chn(Angle heading, float x, float y, int32_t turnMode);

    // The move; at age 50 the turn, slowing to 1.4. The picture keeps its first heading.
    void Update() override;
    void AddToHash(StateHash& hash) const override;

    Angle travel;
    int32_t turnMode;
};

} // namespace BossH1_4Classes

} // namespace Qor
