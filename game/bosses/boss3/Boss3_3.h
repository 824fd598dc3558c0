// The final boss's third phase: three spreads of slow and fast random bullets at the player and
// 80 degrees to either side, with a slow ring; after every second volley it moves sideways, in
// turn over the player and to a random place.
#pragma once

#include <cstdint>

#include "game/bosses/boss3/Boss3Base.h"

namespace Qor {

class Boss3_3 final : public Boss3Base {
public:
    Boss3_3(float x, float y, ImagePtr sheet, ImagePtr circle1);
    void Run() noexcept override;
    STGScene* CreateNext() override;

private:
    // count bullets of kind, width degrees wide about the aim, at least to least + speed a step.
    struct Scatter {
        int32_t count;
        float width;
        float speed;
        float least;
        int32_t kind;
    };

    // Its spread about the player's direction turned by turn degrees.
    void spread(float turn);
    void scatter(const Scatter& s, float turn);
    void ring();
};

} // namespace Qor
