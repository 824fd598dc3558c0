// The main loop over the panel stack, the listeners, Alt+Enter and the lost-device path.
#include "FrameTestSupport.h"

#include <d3d9.h>

#include "framework/game/FPSControler.h"
#include "framework/game/graphics/Graphics.h"
#include "platform_test.h"

namespace {

using namespace FrameTesting;
using Vesk::Game::Frame;
using Vesk::Game::Graphics;
using Strings = std::vector<std::string>;

// Runs the real main loop on the initialised Frame and compares the calls it makes, in order, with
// an expected list. Panels and listeners from the support header append to one shared log, and a
// panel's update callback is the way a test acts in the middle of a pass. Run returns once the
// panel stack is empty, so each panel needs an update at which it closes. The last tests switch
// the window mode and watch the lost and reset calls.
const auto* const environment =
    ::testing::AddGlobalTestEnvironment(new FrameTesting::FrameEnvironment());

class FrameLoop : public ::testing::Test {
protected:
    // The log is shared by the whole program, so lines from an earlier test have to go first.
    void SetUp() override { log.clear(); }
    Frame* frame = Frame::GetInstance();
};

// The performance counter changes far more often than the millisecond clock; the beam cannot be
// read, so pacing is by the timer.
TEST_F(FrameLoop, PacesOnThePerformanceCounterByTheTimer) {
    EXPECT_TRUE(frame->usePerformanceCounter);
    // Stops here if there is no pacer, since the next lines dereference it.
    ASSERT_TRUE(frame->pacer);
    EXPECT_EQ(frame->pacer->clock->frequency, 1000000000u);
    EXPECT_FALSE(frame->pacer->rasterSync);
}

TEST_F(FrameLoop, WithoutPanelsReturnsAfterOnePass) {
    RecordingListener listener(1);
    frame->Run();
    // The listener still gets its call, because the pass runs before the empty stack ends the
    // loop.
    EXPECT_EQ(log, Strings{"listener"});
}

TEST_F(FrameLoop, UpdatesAndDrawsBottomToTopAndGivesOnTopAfterRemoval) {
    RecordingListener listener(1, "tick");
    frame->AddPanel(MakePanel("a", 3));
    frame->AddPanel(MakePanel("b", 2));
    frame->Run();
    // The first a.covered comes from adding b, before Run starts. In pass 2 b closes at its second
    // update and is removed before drawing, so a.top comes ahead of a.draw. In pass 3 a closes
    // too, and nothing is drawn.
    EXPECT_EQ(log, (Strings{"a.covered", "tick", "a.update", "b.update", "a.draw", "b.draw", "tick",
                            "a.update", "b.update", "a.top", "a.draw", "tick", "a.update"}));
}

TEST_F(FrameLoop, PanelPushedDuringUpdateIsUpdatedInTheSamePass) {
    frame->AddPanel(MakePanel("a", 2, [&](int n) {
        // Adds to the stack while the loop is walking it. The line a.update precedes a.covered
        // because the panel logs its update before running this callback.
        if (n == 1) frame->AddPanel(MakePanel("c", 2));
    }));
    frame->Run();
    EXPECT_EQ(log, (Strings{"a.update", "a.covered", "c.update", "a.draw", "c.draw", "a.update",
                            "c.update"}));
}

TEST_F(FrameLoop, CloseAllAndPushInOnePassGivesTheNewPanelNoOnTop) {
    frame->AddPanel(MakePanel("a", 0));
    frame->AddPanel(MakePanel("b", 0, [&](int n) {
        if (n != 1) return;
        // Both old panels are marked closed before c is pushed, yet b still hears that it is
        // covered. They leave without a draw, and c, already the top panel, gets no c.top when
        // they go.
        frame->CloseAllPanels();
        frame->AddPanel(MakePanel("c", 2));
    }));
    frame->Run();
    EXPECT_EQ(log, (Strings{"a.covered", "a.update", "b.update", "b.covered", "c.update", "c.draw",
                            "c.update"}));
}

TEST_F(FrameLoop, ListenersRunEveryIntervalFromRegistration) {
    std::vector<int> seenAt;
    RecordingPanel* panel = nullptr;
    struct AtListener : Vesk::Game::FrameListener {
        AtListener(std::vector<int>& seenAt, RecordingPanel*& panel)
            : FrameListener(60), seenAt(seenAt), panel(panel) {}
        // Listeners run ahead of the updates in a pass, so at the 60th pass the panel has counted
        // 59 and the added one gives the pass number.
        void OnFrame() override { seenAt.push_back(panel->updates + 1); }
        std::vector<int>& seenAt;
        // A reference to the pointer, because the listener is built before the panel exists; it
        // must be set before Run.
        RecordingPanel*& panel;
    } every60(seenAt, panel);
    RecordingListener every1(1);
    auto p = Vesk::MakePtr<RecordingPanel>("p", 125);
    panel = p.Get();
    frame->AddPanel(p);
    frame->Run();
    EXPECT_EQ(seenAt, (std::vector<int>{60, 120}));
    // The panel closes at its 125th update, so there are 125 passes, and the 60-pass listener
    // fires at 60 and 120 but not again.
    EXPECT_EQ(every1.calls, 125);
}

TEST_F(FrameLoop, ListenerUnregistersWhenDestroyed) {
    size_t before = frame->listeners.size();
    {
        RecordingListener listener(1);
        EXPECT_EQ(frame->listeners.size(), before + 1);
    }
    EXPECT_EQ(frame->listeners.size(), before);
    EXPECT_EQ(frame->listeners.front()->interval, 60); // the collector stays first
}

// A panel clears part of the frame through the device; the main loop's clear covers the rest.
TEST_F(FrameLoop, DrawsIntoTheBackBufferAndPresents) {
    struct ClearPanel : RecordingPanel {
        ClearPanel() : RecordingPanel("clear", 3) {}
        void Draw2D(Vesk::Game::Graphics2D*) override {
            Graphics* g = Graphics::GetInstance();
            // Clear is limited to the viewport, so this fills x 100 to 299 and y 50 to 149. The
            // full viewport is set again afterwards so that later drawing is not confined to the
            // rectangle.
            g->SetViewport(100, 50, 200, 100);
            g->GetDevice()->Clear(0, nullptr, D3DCLEAR_TARGET, 0xFF3060C0, 1.0f, 0);
            g->SetViewport(0, 0, 800, 600);
        }
    };
    IDirect3DDevice9* device = Graphics::GetInstance()->GetDevice().Get();
    uint64_t presents = PlatformTest::PresentCount(device);
    frame->AddPanel(Vesk::MakePtr<ClearPanel>());
    frame->Run();
    // Three updates give two presents, since the pass in which the panel closes does not draw.
    EXPECT_EQ(PlatformTest::PresentCount(device), presents + 2);
    std::vector<uint32_t> px = PlatformTest::ReadBackBuffer(device, 0, 0, 800, 600);
    ASSERT_EQ(px.size(), 800u * 600u);
    auto at = [&](int x, int y) { return px[size_t(y) * 800 + x] & 0xFFFFFF; };
    // The first two points are opposite corners inside the rectangle; the next three lie one pixel
    // outside its left, right and bottom edges.
    EXPECT_EQ(at(100, 50), 0x3060C0u);
    EXPECT_EQ(at(299, 149), 0x3060C0u);
    EXPECT_EQ(at(99, 50), 0u);
    EXPECT_EQ(at(300, 149), 0u);
    EXPECT_EQ(at(100, 150), 0u);
    EXPECT_FALSE(Graphics::GetInstance()->sceneOpen);
    EXPECT_EQ(Graphics::GetInstance()->openContexts, 0);
}

// Alt+Enter pressed at update `pressAt` of a panel living `frames` frames, with a key repeat.
void pressAltEnter(Frame* frame, int pressAt, int frames) {
    frame->AddPanel(MakePanel("p", frames, [=](int n) {
        // One press, two repeats and a release are posted in a single update; only the first press
        // may toggle the mode.
        if (n != pressAt) return;
        PlatformTest::PostKey(frame->window, VK_RETURN, true, true, false);
        PlatformTest::PostKey(frame->window, VK_RETURN, true, true, true);
        PlatformTest::PostKey(frame->window, VK_RETURN, true, true, true);
        PlatformTest::PostKey(frame->window, VK_RETURN, false, true, false);
    }));
    frame->Run();
}

TEST_F(FrameLoop, AltEnterTogglesOncePerPressThroughLostAndReset) {
    // Without a fullscreen mode the key changes nothing, so the rest of the test would have no
    // switch to observe.
    ASSERT_FALSE(frame->noFullscreenMode);
    RecordingLostListener listener;
    IDirect3DDevice9* device = Graphics::GetInstance()->GetDevice().Get();
    pressAltEnter(frame, 1, 4);
    EXPECT_FALSE(frame->windowed);
    EXPECT_EQ(listener.events, (Strings{"lost", "reset"}));
    EXPECT_EQ(frame->GetPresentParameters()->BackBufferWidth, frame->fullscreenMode.Width);
    // The same device pointer serves before and after the switch, as a reset keeps the device
    // object. The back buffer must now have the fullscreen size.
    EXPECT_EQ(PlatformTest::ReadBackBuffer(device, 0, 0, int(frame->fullscreenMode.Width),
                                           int(frame->fullscreenMode.Height))
                  .size(),
              size_t(frame->fullscreenMode.Width) * frame->fullscreenMode.Height);
    EXPECT_TRUE(Graphics::GetInstance()->vertexBuffer2D);
    EXPECT_FALSE(Graphics::GetInstance()->deviceLost);

    pressAltEnter(frame, 2, 4);
    EXPECT_TRUE(frame->windowed);
    EXPECT_EQ(listener.events, (Strings{"lost", "reset", "lost", "reset"}));
    EXPECT_EQ(PlatformTest::SwapInterval(device), 0);
}

TEST_F(FrameLoop, AltEnterWithoutFullscreenModeChangesNothing) {
    RecordingLostListener listener;
    frame->noFullscreenMode = true;
    pressAltEnter(frame, 1, 3);
    // Lowered again before the checks, because the Frame is shared with the tests that follow.
    frame->noFullscreenMode = false;
    EXPECT_TRUE(frame->windowed);
    EXPECT_TRUE(listener.events.empty());
}

TEST_F(FrameLoop, SetWindowedRunsLostAndRestoreEachWay) {
    RecordingLostListener listener;
    // Called outside Run: both the lost and the reset call happen within SetWindowed itself, with
    // no pass of the loop needed.
    frame->SetWindowed(false);
    frame->SetWindowed(true);
    EXPECT_EQ(listener.events, (Strings{"lost", "reset", "lost", "reset"}));
    EXPECT_TRUE(frame->windowed);
}

} // namespace
