// Helpers of the tests of the screens that start, pause and end runs: the Frame's update pass
// driven by recorded keys over real play screens with the stand-in stages and ships, and the
// real pause and game-over screens in the play hooks.
#pragma once

#include <string>
#include <vector>

#include "tests/game/app/ScreenTestSupport.h"
#include "tests/game/engine/PlayTestSupport.h"
#include "framework/game/Frame.h"
#include "game/app/screens/GameOverPanel.h"
#include "game/app/screens/PausePanel.h"
#include "game/engine/PlayHooks.h"

namespace ScreenTesting {

inline Vesk::Game::Frame* App() {
    return Vesk::Game::Frame::GetInstance();
}

// One pass of the main loop without drawing: the keys held, then the Frame's panel pass.
inline void UpdateFrame(const std::vector<int>& keys = {}) {
    HoldKeys(keys);
    App()->UpdatePanels();
}

inline void Play(const std::string& script) {
    for (const std::vector<int>& keys : FramesOf(script))
        UpdateFrame(keys);
}

// The panel at depth 0 (the top), 1 (below it) ... as a T, or null.
template <class T> T* PanelAt(size_t depth = 0) {
    auto& panels = App()->panels;
    if (depth >= panels.size()) return nullptr;
    auto it = panels.rbegin();
    std::advance(it, depth);
    return dynamic_cast<T*>(it->Get());
}

// The stand-in hooks, with the game's pause and game-over screens.
class RunScreenTest : public PlayTesting::PlayTest {
protected:
    void SetUp() override {
        PlayTest::SetUp();
        Qor::playHooks.makePause = [](Qor::GamePanel& game) -> Vesk::Ptr<Vesk::Game::Panel> {
            return Vesk::MakePtr<Qor::PausePanel>(&game);
        };
        Qor::playHooks.makeGameOver = [](Qor::GamePanel& game) -> Vesk::Ptr<Vesk::Game::Panel> {
            return Vesk::MakePtr<Qor::GameOverPanel>(&game);
        };
    }
    void TearDown() override {
        PlayTest::TearDown();
        ReleaseInput();
    }
};

} // namespace ScreenTesting
