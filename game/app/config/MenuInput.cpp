#include "game/app/config/MenuInput.h"

#include <dinput.h>

#include "framework/game/input/Joystick.h"
#include "framework/game/input/Keyboard.h"
#include "game/app/config/Config.h"

namespace Qor {

namespace {

bool keyPressed(int code) {
    const Vesk::Game::Keyboard* k = Vesk::Game::Keyboard::GetInstance();
    return (k->current[code] & 0x80) && !(k->previous[code] & 0x80);
}

// Out-of-range numbers never answer.
bool buttonPressed(int button) {
    if (button < 0 || button >= 32) return false;
    const Vesk::Game::Joystick* j = Vesk::Game::Joystick::GetInstance();
    return (j->current[button] & 0x80) && !(j->previous[button] & 0x80);
}

float deadZone() {
    return Config::GetInstance().StickDeadZone();
}

Vesk::Game::Joystick* stick() {
    return Vesk::Game::Joystick::GetInstance();
}

} // namespace

bool IsMenuUpPressed() {
    float t = deadZone();
    return keyPressed(DIK_UP) || stick()->y < -t;
}

bool IsMenuDownPressed() {
    float t = deadZone();
    return keyPressed(DIK_DOWN) || stick()->y > t;
}

bool IsMenuLeftPressed() {
    float t = deadZone();
    return keyPressed(DIK_LEFT) || stick()->x < -t;
}

bool IsMenuRightPressed() {
    float t = deadZone();
    return keyPressed(DIK_RIGHT) || stick()->x > t;
}

bool IsDecidePressed() {
    const Config& config = Config::GetInstance();
    return keyPressed(DIK_Z) || keyPressed(DIK_RETURN) || buttonPressed(config.shot);
}

bool IsCancelPressed() {
    const Config& config = Config::GetInstance();
    return keyPressed(DIK_X) || keyPressed(DIK_ESCAPE) || buttonPressed(config.bomb);
}

} // namespace Qor
