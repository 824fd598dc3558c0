/*
 * Answers menu questions by comparing the current and previous states held by the keyboard and
 * joystick singletons, with the pad buttons and dead zone taken from Config. Nothing here polls
 * the devices or keeps state, so the answers are as fresh as those singletons' last update. Menu
 * directions join a key edge with the stick's level, while decide and cancel join edges only.
 */
#include "game/app/config/MenuInput.h"

#include <dinput.h>

#include "framework/game/input/Joystick.h"
#include "framework/game/input/Keyboard.h"
#include "game/app/config/Config.h"

namespace Qor {

namespace {

// At a Threshold of 0 this is 0, and the strict comparisons below still keep a centred stick
// silent.
float deadZone() {
    return Config::GetInstance().StickDeadZone();
}

Vesk::Game::Joystick* stick() {
    return Vesk::Game::Joystick::GetInstance();
}

constexpr int kButtons = 32;

// DirectInput marks a held key or button with the high bit of its byte.
bool isDown(uint8_t state) {
    return (state & 0x80) != 0;
}

} // namespace

// The code indexes the state arrays unchecked, unlike a button number, so pass only DIK values.
bool IsKeyPressed(int code) {
    const Vesk::Game::Keyboard* k = Vesk::Game::Keyboard::GetInstance();
    return isDown(k->current[code]) && !isDown(k->previous[code]);
}

bool IsButtonPressed(int button) {
    if (button < 0 || button >= kButtons) return false;
    const Vesk::Game::Joystick* j = Vesk::Game::Joystick::GetInstance();
    return isDown(j->current[button]) && !isDown(j->previous[button]);
}

bool IsKeyDown(int code) {
    return isDown(Vesk::Game::Keyboard::GetInstance()->current[code]);
}

bool IsButtonDown(int button) {
    return button >= 0 && button < kButtons &&
           isDown(Vesk::Game::Joystick::GetInstance()->current[button]);
}

bool IsMenuUpPressed() {
    float t = deadZone();
    return IsKeyPressed(DIK_UP) || stick()->y < -t;
}

bool IsMenuDownPressed() {
    float t = deadZone();
    return IsKeyPressed(DIK_DOWN) || stick()->y > t;
}

bool IsMenuLeftPressed() {
    float t = deadZone();
    return IsKeyPressed(DIK_LEFT) || stick()->x < -t;
}

bool IsMenuRightPressed() {
    float t = deadZone();
    return IsKeyPressed(DIK_RIGHT) || stick()->x > t;
}

bool IsDecidePressed() {
    const Config& config = Config::GetInstance();
    return IsKeyPressed(DIK_Z) || IsKeyPressed(DIK_RETURN) || IsButtonPressed(config.shot);
}

bool IsCancelPressed() {
    const Config& config = Config::GetInstance();
    return IsKeyPressed(DIK_X) || IsKeyPressed(DIK_ESCAPE) || IsButtonPressed(config.bomb);
}

} // namespace Qor
