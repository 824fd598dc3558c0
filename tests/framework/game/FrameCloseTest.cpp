// Closing the window ends the main loop after one more update pass, without drawing.
#include "FrameTestSupport.h"

#include "platform_test.h"

namespace {

using namespace FrameTesting;
using Vesk::Game::Frame;

// Runs two panels that never close themselves, posts a window close from one of them, then checks
// the shared log, the emptied panel stack and the destroyed window.
const auto* const environment =
    ::testing::AddGlobalTestEnvironment(new FrameTesting::FrameEnvironment());

TEST(FrameClose, ClosingTheWindowClosesEveryPanel) {
    Frame* frame = Frame::GetInstance();
    log.clear();
    frame->AddPanel(MakePanel("a", 0));
    frame->AddPanel(MakePanel("b", 0, [&](int n) {
        // Posted in the second pass, the close leaves that pass's draws alone; the third pass
        // updates both panels and draws neither.
        if (n == 2) PlatformTest::PostWindowClose(frame->window);
    }));
    frame->Run();
    EXPECT_EQ(log, (std::vector<std::string>{"a.covered", "a.update", "b.update", "a.draw",
                                             "b.draw", "a.update", "b.update", "a.draw", "b.draw",
                                             "a.update", "b.update"}));
    EXPECT_TRUE(frame->panels.empty());
    EXPECT_FALSE(IsWindow(frame->window));
}

} // namespace
