// The first scene of each stage, as the start-up hands it to the play screen's hooks.
#pragma once

namespace Qor {

class STGScene;

// Stage 0, 1 or 2's opening scene, new from the plain heap; null for any other stage.
STGScene* MakeStage(int stage);

} // namespace Qor
