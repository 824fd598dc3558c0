// The play screen's input word: from the keyboard and the joystick in live play, where it is also
// recorded for the stage, or from the replay's record in playback.
#include <dinput.h>

#include "framework/game/input/Joystick.h"
#include "framework/game/input/Keyboard.h"
#include "game/app/config/Config.h"
#include "game/engine/GamePanel.h"

namespace Qor {

namespace {

constexpr int32_t kButtons = 32;

bool keyDown(int code) {
    return Vesk::Game::Keyboard::GetInstance()->current[code] & 0x80;
}

// A button number outside the joystick's is never down.
bool buttonDown(int32_t button) {
    if (button < 0 || button >= kButtons) return false;
    return Vesk::Game::Joystick::GetInstance()->current[button] & 0x80;
}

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
    if (keyDown(DIK_Z) || buttonDown(config.shot)) word |= kInputShot;
    if (keyDown(DIK_LSHIFT) || buttonDown(config.slow)) word |= kInputSlow;
    if (keyDown(DIK_X) || buttonDown(config.bomb)) word |= kInputBomb;
    if (keyDown(DIK_LEFT)) word |= kInputLeft;
    if (keyDown(DIK_UP)) word |= kInputUp;
    if (keyDown(DIK_RIGHT)) word |= kInputRight;
    if (keyDown(DIK_DOWN)) word |= kInputDown;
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
