// The final boss's ninth phase: a line of shots swept clockwise across the player's direction and
// one swept back, a move every second cycle, alternately over the player and to a random x, and
// on HARD three lasers aimed around the player.
#pragma once

#include "game/bosses/boss3/Boss3Base.h"

namespace Qor {

class Boss3_9 final : public Boss3Base {
public:
    Boss3_9(float x, float y, ImagePtr sheet, ImagePtr circle1);
    void Run() noexcept override;
    STGScene* CreateNext() override;

private:
    void clockwiseLine();
    void returnLine();
    void lasers();
};

} // namespace Qor
