// The keyboard over DirectInput and over the Win32 fallback: key codes, the keypad and right-hand
// aliases, presses and releases.
#include "framework/game/input/Keyboard.h"

#include <SDL.h>
#include <gtest/gtest.h>

#include <vector>

#include "InputTesting.h"

namespace {

using Vesk::Game::Keyboard;
using Codes = std::vector<int>;

// A key is down when the high bit of its byte is set. Codes come out in ascending order, so the
// expected lists in the table must be ascending too.
Codes downCodes(const uint8_t (&state)[256]) {
    Codes down;
    for (int i = 0; i < 256; ++i)
        if (state[i] & 0x80) down.push_back(i);
    return down;
}

// The keyboard is one shared object whose state outlives each test. SetUp therefore restores the
// focus and reads a fresh state, and TearDown gives the focus back after tests that take it away.
class KeyboardTest : public ::testing::Test {
protected:
    void SetUp() override {
        InputTesting::SetFocus(true);
        keyboard->Update();
    }
    void TearDown() override { InputTesting::SetFocus(true); }

    // Posts the key and runs one frame's pump and update.
    void key(int scancode, bool down) {
        // The order matters: the message must be pumped before Update reads the state. Exactly one
        // Update runs per key change, so previous holds the frame before it.
        PlatformTest::PostKeyPosition(Vesk::Game::Frame::GetInstance()->window, scancode, down);
        InputTesting::PumpFrameMessages();
        keyboard->Update();
    }
    // True only for the frame in which the key went down; the next Update copies the held state
    // into previous.
    bool pressed(int code) const {
        return (keyboard->current[code] & 0x80) && !(keyboard->previous[code] & 0x80);
    }
    bool released(int code) const {
        return !(keyboard->current[code] & 0x80) && (keyboard->previous[code] & 0x80);
    }

    Keyboard* keyboard = Keyboard::GetInstance();
};

struct KeyCase {
    const char* name;
    int scancode;
    // The bytes down while the key is held, through DirectInput and through the Win32 state.
    Codes direct;
    // Differs from direct only for keys that the Win32 state cannot tell apart or has no entry
    // for.
    Codes fallback;
};

const KeyCase kCases[] = {
    {"Z", SDL_SCANCODE_Z, {0x2C}, {0x2C}},
    {"X", SDL_SCANCODE_X, {0x2D}, {0x2D}},
    {"Escape", SDL_SCANCODE_ESCAPE, {0x01}, {0x01}},
    {"Return", SDL_SCANCODE_RETURN, {0x1C}, {0x1C}},
    {"left Shift", SDL_SCANCODE_LSHIFT, {0x2A}, {0x2A}},
    {"right Shift", SDL_SCANCODE_RSHIFT, {0x2A, 0x36}, {0x2A, 0x36}},
    {"right Control", SDL_SCANCODE_RCTRL, {0x1D, 0x9D}, {0x1D, 0x9D}},
    {"Up", SDL_SCANCODE_UP, {0xC8}, {0xC8}},
    {"Left", SDL_SCANCODE_LEFT, {0xCB}, {0xCB}},
    {"Right", SDL_SCANCODE_RIGHT, {0xCD}, {0xCD}},
    {"Down", SDL_SCANCODE_DOWN, {0xD0}, {0xD0}},
    {"Home", SDL_SCANCODE_HOME, {0xC7}, {0xC7}},
    {"End", SDL_SCANCODE_END, {0xCF}, {0xCF}},
    {"Page Up", SDL_SCANCODE_PAGEUP, {0xC9}, {0xC9}},
    {"Page Down", SDL_SCANCODE_PAGEDOWN, {0xD1}, {0xD1}},
    {"Insert", SDL_SCANCODE_INSERT, {0xD2}, {0xD2}},
    {"Delete", SDL_SCANCODE_DELETE, {0xD3}, {0xD3}},
    {"keypad 0", SDL_SCANCODE_KP_0, {0x0B, 0x52}, {0x0B, 0x52}},
    {"keypad 1", SDL_SCANCODE_KP_1, {0x02, 0x4F}, {0x02, 0x4F}},
    {"keypad 5", SDL_SCANCODE_KP_5, {0x06, 0x4C}, {0x06, 0x4C}},
    {"keypad 9", SDL_SCANCODE_KP_9, {0x0A, 0x49}, {0x0A, 0x49}},
    {"keypad -", SDL_SCANCODE_KP_MINUS, {0x0C, 0x4A}, {0x0C, 0x4A}},
    {"keypad .", SDL_SCANCODE_KP_PERIOD, {0x34, 0x53}, {0x34, 0x53}},
    {"keypad /", SDL_SCANCODE_KP_DIVIDE, {0x35, 0xB5}, {0x35, 0xB5}},
    // The Win32 state has one Return key and no Alt entry in the table.
    {"keypad Enter", SDL_SCANCODE_KP_ENTER, {0x1C, 0x9C}, {0x1C}},
    {"left Alt", SDL_SCANCODE_LALT, {0x38}, {}},
};

TEST_F(KeyboardTest, KeysAndTheirAliasesThroughDirectInput) {
    // Without a device the keyboard would read the Win32 state and this test would not exercise
    // DirectInput at all.
    ASSERT_TRUE(keyboard->device);
    for (const KeyCase& c : kCases) {
        key(c.scancode, true);
        // The whole list is compared, so a missing alias fails and so does a stray byte. After the
        // release the alias has to be clear as well.
        EXPECT_EQ(downCodes(keyboard->current), c.direct) << c.name;
        key(c.scancode, false);
        EXPECT_EQ(downCodes(keyboard->current), Codes{}) << c.name;
    }
}

// Without the focus DirectInput cannot be read or acquired: the same frame reads the Win32 state.
TEST_F(KeyboardTest, KeysAndTheirAliasesThroughTheWin32State) {
    // The focus stays away for the whole loop, so each key below is read through the fallback.
    InputTesting::SetFocus(false);
    for (const KeyCase& c : kCases) {
        key(c.scancode, true);
        EXPECT_EQ(downCodes(keyboard->current), c.fallback) << c.name;
        key(c.scancode, false);
        EXPECT_EQ(downCodes(keyboard->current), Codes{}) << c.name;
    }
}

TEST_F(KeyboardTest, APressIsSeenOnItsFirstFrameAndTheReleaseOneFrameAfterTheLast) {
    key(SDL_SCANCODE_Z, true);
    EXPECT_TRUE(pressed(0x2C));
    // An Update without new messages stands for the next frame: the key is still down but no
    // longer newly pressed.
    keyboard->Update();
    EXPECT_FALSE(pressed(0x2C));
    EXPECT_TRUE(keyboard->current[0x2C] & 0x80);
    key(SDL_SCANCODE_Z, false);
    EXPECT_TRUE(released(0x2C));
    keyboard->Update();
    EXPECT_FALSE(released(0x2C));

    // Down for one frame only.
    key(SDL_SCANCODE_X, true);
    EXPECT_TRUE(pressed(0x2D));
    key(SDL_SCANCODE_X, false);
    EXPECT_TRUE(released(0x2D));
}

TEST_F(KeyboardTest, LosingTheFocusReleasesHeldKeys) {
    key(SDL_SCANCODE_LEFT, true);
    // A release can only be seen for a key that was down in the frame before.
    ASSERT_TRUE(keyboard->current[0xCB] & 0x80);
    InputTesting::SetFocus(false);
    // SetFocus pumps messages but does not update the keyboard, so Left still counts as held until
    // this call.
    keyboard->Update();
    EXPECT_TRUE(released(0xCB));
}

} // namespace
