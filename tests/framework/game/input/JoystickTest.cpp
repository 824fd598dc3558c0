// The joystick: no controller at start, then a plugged-in one whose stick ends read exactly
// +-1 and whose buttons give presses; unplugged, it keeps its last state.
#include "framework/game/input/Joystick.h"

#include <gtest/gtest.h>

#include "InputTesting.h"

namespace {

using Vesk::Game::Joystick;

// How the menus read the stick: the dead zone is Threshold thousandths, compared strictly.
bool beyond(float position, int threshold) {
    return position > float(threshold) * 0.001f;
}

TEST(Joystick, MissingThenPluggedInController) {
    Joystick* joystick = Joystick::GetInstance();
    InputTesting::SetFocus(true);

    // The Frame found no controller: nothing moves and nothing is pressed.
    EXPECT_FALSE(joystick->device);
    joystick->Update();
    EXPECT_EQ(joystick->x, 0.0f);
    EXPECT_EQ(joystick->y, 0.0f);
    for (uint8_t b : joystick->current)
        EXPECT_EQ(b, 0);

    int pad = PlatformTest::AttachJoystick(2, 32);
    ASSERT_GE(pad, 0);
    joystick->Attach(joystick->input);
    ASSERT_TRUE(joystick->device);

    struct Case {
        const char* name;
        int16_t rawX, rawY;
        float x, y;
    };
    const Case cases[] = {{"right, up", 32767, -32768, 1.0f, -1.0f},
                          {"left, down", -32768, 32767, -1.0f, 1.0f},
                          {"centre", 0, 0, 0.0f, 0.0f},
                          {"half right", 16384, -16384, 0.5f, -0.5f}};
    for (const Case& c : cases) {
        PlatformTest::SetJoystickAxis(pad, 0, c.rawX);
        PlatformTest::SetJoystickAxis(pad, 1, c.rawY);
        joystick->Update();
        EXPECT_EQ(joystick->x, c.x) << c.name;
        EXPECT_EQ(joystick->y, c.y) << c.name;
    }

    // Full deflection is exactly 1: beyond any dead zone but the whole range.
    PlatformTest::SetJoystickAxis(pad, 0, 32767);
    joystick->Update();
    EXPECT_TRUE(beyond(joystick->x, 999));
    EXPECT_FALSE(beyond(joystick->x, 1000));
    PlatformTest::SetJoystickAxis(pad, 0, 16384);
    joystick->Update();
    EXPECT_TRUE(beyond(joystick->x, 499));
    EXPECT_FALSE(beyond(joystick->x, 500));

    PlatformTest::SetJoystickButton(pad, 31, true);
    joystick->Update();
    EXPECT_EQ(joystick->current[31], 0x80);
    EXPECT_EQ(joystick->previous[31], 0);
    EXPECT_EQ(joystick->current[30], 0);

    // Unplugged: the reads fail, the last state stays and no press or release is seen.
    PlatformTest::DetachJoystick(pad);
    joystick->Update();
    joystick->Update();
    EXPECT_EQ(joystick->current[31], 0x80);
    EXPECT_EQ(joystick->previous[31], 0x80);
    EXPECT_EQ(joystick->x, 0.5f);

    // Set up again with nothing plugged in: no device.
    joystick->Attach(joystick->input);
    EXPECT_FALSE(joystick->device);
}

} // namespace
