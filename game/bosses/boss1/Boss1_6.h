// The stage-1 boss's last phase: a turning six-way ring of shots that fire sideways later, and
// aimed shots at a player who comes close; its death hands over to the closing scene.
#pragma once

#include "game/bosses/boss1/Boss1Base.h"
#include "game/engine/SimpleShot.h"

namespace Qor {

namespace Boss1_6Classes {

// Fires sideways once or twice on its way, at ages that depend on the difficulty.
class DivShot : public SimpleShot {
public:
    DivShot(const Angle& heading, float x, float y);
    void Update() override;
};

} // namespace Boss1_6Classes

class Boss1_6 : public Boss1Base {
public:
    Boss1_6(float x, float y, ImagePtr sheet, ImagePtr sky);
    void Run() noexcept override;
    // The closing scene where the boss died.
    STGScene* CreateNext() override;

private:
    void ring(float base);
};

} // namespace Qor
