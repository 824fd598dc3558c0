// The six menu questions over keyboard, stick and pad buttons with the pad settings.
#include "game/app/config/MenuInput.h"

#include <dinput.h>

#include "tests/game/app/ScreenTestSupport.h"
#include "game/app/config/Config.h"

namespace {

using namespace ScreenTesting;

struct Answers {
    bool up, down, left, right, decide, cancel;
};

// The results fill Answers by position, so the order of the calls must match the order of its
// fields.
Answers ask() {
    return {Qor::IsMenuUpPressed(),    Qor::IsMenuDownPressed(), Qor::IsMenuLeftPressed(),
            Qor::IsMenuRightPressed(), Qor::IsDecidePressed(),   Qor::IsCancelPressed()};
}

// Names come out in a fixed order, up to cancel, whatever order the keys were listed in. The
// expected texts in the cases have to follow it, as "down left right" does.
std::string describe(const Answers& a) {
    std::string s;
    for (auto [on, name] : {std::pair{a.up, "up"},
                            {a.down, "down"},
                            {a.left, "left"},
                            {a.right, "right"},
                            {a.decide, "decide"},
                            {a.cancel, "cancel"}})
        if (on) s += (s.empty() ? "" : " ") + std::string(name);
    return s.empty() ? "nothing" : s;
}

// The settings and the input state are shared by the whole test program. The settings are copied
// and put back, and the input is cleared on both sides, so no test sees another's threshold,
// buttons or held keys.
class MenuInputTest : public ::testing::Test {
protected:
    void SetUp() override {
        saved = Qor::Config::GetInstance();
        ReleaseInput();
    }
    void TearDown() override {
        Qor::Config::GetInstance() = saved;
        ReleaseInput();
    }
    Qor::Config saved;
};

TEST_F(MenuInputTest, AnswersFromKeysStickAndButtons) {
    // Keys and buttons count only when down now and up in the frame before; a held Return does not
    // hide a new Z. The threshold is in thousandths of the stick's travel and must be exceeded:
    // with 500, 0.5 gives nothing and 0.51 answers. So 1000 silences even a full push, while 0
    // lets 0.001 through. Negative y is up.
    struct Case {
        const char* name;
        std::vector<int> before, now; // keys held
        std::vector<int> buttonsBefore, buttonsNow;
        float x, y;
        int threshold, shot, bomb;
        const char* want; // the questions answered yes
    } cases[] = {
        {"nothing", {}, {}, {}, {}, 0, 0, 500, 1, 2, "nothing"},
        {"up arrow pressed", {}, {DIK_UP}, {}, {}, 0, 0, 500, 1, 2, "up"},
        {"up arrow held", {DIK_UP}, {DIK_UP}, {}, {}, 0, 0, 500, 1, 2, "nothing"},
        {"up arrow released", {DIK_UP}, {}, {}, {}, 0, 0, 500, 1, 2, "nothing"},
        {"arrows", {}, {DIK_DOWN, DIK_LEFT, DIK_RIGHT}, {}, {}, 0, 0, 500, 1, 2, "down left right"},
        {"Z decides", {}, {DIK_Z}, {}, {}, 0, 0, 500, 1, 2, "decide"},
        {"Return decides", {}, {DIK_RETURN}, {}, {}, 0, 0, 500, 1, 2, "decide"},
        {"Return held, Z pressed",
         {DIK_RETURN},
         {DIK_RETURN, DIK_Z},
         {},
         {},
         0,
         0,
         500,
         1,
         2,
         "decide"},
        {"X cancels", {}, {DIK_X}, {}, {}, 0, 0, 500, 1, 2, "cancel"},
        {"Escape cancels", {}, {DIK_ESCAPE}, {}, {}, 0, 0, 500, 1, 2, "cancel"},
        {"Z and X together", {}, {DIK_Z, DIK_X}, {}, {}, 0, 0, 500, 1, 2, "decide cancel"},
        {"stick held up", {}, {}, {}, {}, 0, -1.0f, 500, 1, 2, "up"},
        {"stick on the dead zone", {}, {}, {}, {}, 0.5f, -0.5f, 500, 1, 2, "nothing"},
        {"stick just past it", {}, {}, {}, {}, 0.51f, -0.51f, 500, 1, 2, "up right"},
        {"stick down left", {}, {}, {}, {}, -0.7f, 0.7f, 500, 1, 2, "down left"},
        {"full dead zone never answers", {}, {}, {}, {}, 1.0f, -1.0f, 1000, 1, 2, "nothing"},
        {"no dead zone", {}, {}, {}, {}, 0.001f, -0.001f, 0, 1, 2, "up right"},
        {"shot button pressed", {}, {}, {}, {1}, 0, 0, 500, 1, 2, "decide"},
        {"shot button held", {}, {}, {1}, {1}, 0, 0, 500, 1, 2, "nothing"},
        {"bomb button pressed", {}, {}, {}, {2}, 0, 0, 500, 1, 2, "cancel"},
        {"other buttons", {}, {}, {}, {0, 3, 31}, 0, 0, 500, 1, 2, "nothing"},
        {"moved shot button", {}, {}, {}, {31}, 0, 0, 500, 31, 2, "decide"},
        {"one button for both", {}, {}, {}, {5}, 0, 0, 500, 5, 5, "decide cancel"},
    };
    Vesk::Game::Keyboard* keyboard = Vesk::Game::Keyboard::GetInstance();
    Vesk::Game::Joystick* pad = Vesk::Game::Joystick::GetInstance();
    for (const Case& c : cases) {
        // A case sets only the entries it lists, so whatever the last one held must be cleared
        // first.
        ReleaseInput();
        for (int k : c.before)
            keyboard->previous[k] = 0x80;
        for (int k : c.now)
            keyboard->current[k] = 0x80;
        for (int b : c.buttonsBefore)
            pad->previous[b] = 0x80;
        for (int b : c.buttonsNow)
            pad->current[b] = 0x80;
        pad->x = c.x;
        pad->y = c.y;
        Qor::Config& config = Qor::Config::GetInstance();
        // Changed in the shared record just before asking, which works because the questions look
        // at the current settings on each call.
        config.Threshold = c.threshold;
        config.shot = c.shot;
        config.bomb = c.bomb;
        std::string got = describe(ask());
        EXPECT_EQ(got, c.want) << c.name;
        // A question must not use up the press: the answer depends only on the two stored states,
        // and those change with the frame, not with the asking.
        EXPECT_EQ(describe(ask()), got) << c.name << ": asking again changes nothing";
    }
}

TEST_F(MenuInputTest, HeldKeyAnswersOnceHeldStickEveryFrame) {
    int keyAnswers = 0, stickAnswers = 0;
    Vesk::Game::Joystick* pad = Vesk::Game::Joystick::GetInstance();
    for (int frame = 0; frame < 5; ++frame) {
        // Moves the current keys to the previous state first. In frame 0 the key is new and
        // answers; in frames 1 to 4 it was already down, so the sum stays 1.
        HoldKeys({DIK_UP});
        pad->y = 0.0f;
        keyAnswers += Qor::IsMenuUpPressed();
        // The stick has no previous state to compare with, so a push past the dead zone answers
        // again in all five frames.
        pad->y = 0.9f;
        stickAnswers += Qor::IsMenuDownPressed();
    }
    EXPECT_EQ(keyAnswers, 1);
    EXPECT_EQ(stickAnswers, 5);
}

} // namespace
