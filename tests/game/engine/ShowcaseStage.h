// Stand-in stages for whole-program runs of the test build. The showcase puts a little of
// everything on the field: rings of several bullet kinds, a straight and a curved laser, an enemy
// that bursts into point items, then one bullet aimed at the ship's start, then a boss phase with
// its gauge and more hit points than a test takes. The hostile stage keeps an enemy no shot
// harms on the ship and never ends.
#pragma once

#include "game/engine/STGScene.h"

namespace Showcase {

// The showcase, for every stage; new from the plain heap.
Qor::STGScene* MakeStage(int stage);

// The hostile stage, for every stage; new from the plain heap.
Qor::STGScene* MakeHostileStage(int stage);

} // namespace Showcase
