/*
 * Plays the fixed start of a stage inside the scene's own script, which it holds for 100 and then
 * opening.secondWait steps.
 */
#include "game/stages/StageOpening.h"

#include "game/app/data/ArcInStream.h"
#include "game/app/data/SoundHelpers.h"
#include "game/app/saves/MusicRoomData.h"
#include "game/engine/GamePanel.h"
#include "game/engine/STGScene.h"

namespace Qor {

void OpenStage(STGScene& scene, const StageOpening& opening) {
    if (opening.clearShots) scene.gamePanel->ClearEnemyShots(true, true);
    StopMusic();
    scene.AddEffect(opening.makeFlash());
    scene.Wait(100);
    PlayMusic(opening.music);
    // musicTrack is used directly as an index, so it must lie within flag.
    LoadMusicRoomData().flag[opening.musicTrack] = 1;
    // A replay never writes files.
    if (!scene.gamePanel->replay) CopyScenarioText(opening.scenarioMember, opening.scenarioPath);
    scene.Wait(opening.secondWait);
}

} // namespace Qor
