// The play screen's input word: from the keyboard and the joystick in live play, where it is also
// recorded for the stage, or from the replay's record in playback.
#include <dinput.h>

#include "framework/game/input/Joystick.h"
#include "game/app/config/Config.h"
#include "game/app/config/MenuInput.h"
#include "game/engine/GamePanel.h"

namespace Qor {

namespace {

// The stick only adds directions to what the keys set.
InputWord stickWord(float deadZone) {
    const Vesk::Game::Joystick* stick = Vesk::Game::Joystick::GetInstance();
    InputWord word = 0;
    if (stick->x > deadZone)
        word |= kInputRight;
    else if (stick->x < -deadZone)
        word |= kInputLeft;
    if (stick->y > deadZone)
        word |= kInputDown;
    else if (stick->y < -deadZone)
        word |= kInputUp;
    return word;
}

InputWord liveWord() {
    const Config& config = Config::GetInstance();
    InputWord word = 0;
    if (IsKeyDown(DIK_Z) || IsButtonDown(config.shot)) word |= kInputShot;
    if (IsKeyDown(DIK_LSHIFT) || IsButtonDown(config.slow)) word |= kInputSlow;
    if (IsKeyDown(DIK_X) || IsButtonDown(config.bomb)) word |= kInputBomb;
    if (IsKeyDown(DIK_LEFT)) word |= kInputLeft;
    if (IsKeyDown(DIK_UP)) word |= kInputUp;
    if (IsKeyDown(DIK_RIGHT)) word |= kInputRight;
    if (IsKeyDown(DIK_DOWN)) word |= kInputDown;
    return word | stickWord(config.StickDeadZone());
}

} // namespace

// The word of a step is the one at the stage's step count before this step's increment.
void GamePanel::UpdateInput() {
    prevInput = curInput;
    if (replay) {
        curInput = 0;
        if (!replayData) return;
        if (!replayData->sectionsRead) replayData->ReadSections();
        curInput = replayData->Word(uint32_t(stage), uint32_t(frame)) & kInputMask;
        return;
    }
    curInput = liveWord();
    if (continued || stage < 0 || size_t(stage) >= inputRecord.size()) return;
    inputRecord[size_t(stage)].push_back(curInput);
}

} // namespace Qor
