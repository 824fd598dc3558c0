// The end of a run on the game's own play hooks: stage 3 as the run's last stage, from its
// hand-over through the final boss, each phase killed in the first step it can be hit, its
// closing scene, the result screen, then live the staff roll and the ending texts, played back
// the title, the playback's state the live run's step for step.
#include <gtest/gtest.h>

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <typeinfo>
#include <vector>

#include "framework/game/Frame.h"
#include "framework/game/sound/SoundManager.h"
#include "game/app/screens/EndRollPanel.h"
#include "game/app/screens/ResultPanel.h"
#include "game/app/screens/TitlePanel.h"
#include "game/app/startup/Startup.h"
#include "game/engine/BossScene.h"
#include "game/engine/GamePanel.h"
#include "game/engine/PlayHooks.h"
#include "game/engine/StateHash.h"
#include "tests/game/engine/PlayTestSupport.h"
#include "tests/game/stages/SceneRunner.h"

namespace {

namespace fs = std::filesystem;
using SceneTesting::RunOptions;
using SceneTesting::SceneRunner;

const std::vector<std::string> kChain = {"Stage3",  "Boss3_1", "Boss3_2",  "Boss3_3",
                                         "Boss3_4", "Boss3_5", "Boss3_6",  "Boss3_7",
                                         "Boss3_8", "Boss3_9", "Boss3_10", "Boss3_fin"};
const fs::path kTexts = fs::u8path("シナリオ");
const fs::path kEndings[] = {kTexts / fs::u8path("BADEND.txt"), kTexts / fs::u8path("GOODEND.txt")};

// Needs game.scene to be set. Taking the text after the last colon drops the namespace, and a name
// with no colon is kept whole, since npos + 1 wraps to 0.
std::string sceneName(const Qor::GamePanel& game) {
    const std::string name = SceneTesting::TypeName(typeid(*game.scene));
    return name.substr(name.rfind(':') + 1);
}

// One frame's updates of every panel, the closed ones then removed.
void updatePanels() {
    auto& panels = Vesk::Game::Frame::GetInstance()->panels;
    // A panel appended during the pass leaves the list's iterators valid and still gets its update
    // in this frame. Closed ones are removed after the loop, so the panel the iterator stands on
    // is not erased under it.
    for (auto it = panels.begin(); it != panels.end(); ++it)
        (*it)->Update();
    panels.remove_if([](const Vesk::Ptr<Vesk::Game::Panel>& p) { return p->closed != 0; });
}

std::string topScreen() {
    const auto& panels = Vesk::Game::Frame::GetInstance()->panels;
    if (panels.empty()) return "";
    const Vesk::Game::Panel* top = panels.back().Get();
    if (dynamic_cast<const Qor::ResultPanel*>(top)) return "result";
    if (dynamic_cast<const Qor::EndRollPanel*>(top)) return "end roll";
    if (dynamic_cast<const Qor::TitlePanel*>(top)) return "title";
    return "";
}

struct Played {
    std::vector<uint64_t> hashes;
    std::vector<std::string> scenes;
    // The steps run when the closing scene began and when the result screen came up.
    size_t finBegan = 0;
    size_t cleared = 0;
    std::string end;
};

Played play(bool replay) {
    // Limits a run that gets stuck; its end then stays empty and the caller's expectations fail.
    constexpr int32_t kMostFrames = 8000;
    // Texts left by an earlier run would hide whether this one wrote any, so they go first. The
    // caller therefore has to read the live run's texts before it plays again.
    for (const fs::path& text : kEndings)
        fs::remove(text);
    Played played;
    SceneRunner runner("Stage3", RunOptions{.difficulty = 1, .seed = 4711, .replay = replay});
    Qor::FillPlayHooks();
    Qor::GamePanel& game = runner.Game();
    game.stage = Qor::GamePanel::kStages - 1;
    played.scenes.push_back(sceneName(game));
    for (int32_t i = 0; i < kMostFrames && played.end.empty(); ++i) {
        // The shot is added ahead of the update it is meant for: with the boss's frame at 400 in
        // Boss3_1, or at 60 in the other scenes, the next is 401 or 61. It sits on the boss and
        // carries its whole hp as damage, so that one hit can end the phase.
        if (Qor::BossScene* boss = game.boss;
            boss && boss->frame + 1 == (sceneName(game) == "Boss3_1" ? 401 : 61))
            game.AddPlayerShot(new PlayTesting::TestPShot("kill", boss->x, boss->y, boss->hp));
        const int32_t before = runner.Steps();
        updatePanels();
        // A frame need not run a step, so a hash is kept just when the step counter moved.
        // Otherwise idle frames would repeat a state and shift the comparison of the two runs.
        if (runner.Steps() != before) {
            played.hashes.push_back(Qor::HashState(game));
            if (game.scene && sceneName(game) != played.scenes.back()) {
                played.scenes.push_back(sceneName(game));
                // The step that switched scenes is already counted: if the switch shows after step
                // 5000, finBegan is 5000, and a result screen after step 5173 gives the 173
                // expected.
                if (played.scenes.back() == "Boss3_fin") played.finBegan = played.hashes.size();
            }
        }
        const std::string top = topScreen();
        if (top == "result" && played.cleared == 0) played.cleared = played.hashes.size();
        if (top == "end roll" || top == "title") played.end = top;
    }
    Vesk::Game::SoundManager::GetInstance()->StopBGM();
    return played;
}

std::string readText(const fs::path& path) {
    // A file that can't be opened reads as an empty string, so the check for text also catches a
    // missing file.
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

TEST(FinalRunTest, TheFinalBossEndsTheRun) {
    fs::create_directories(kTexts);
    const Played live = play(false);
    EXPECT_EQ(live.scenes, kChain);
    EXPECT_EQ(live.cleared - live.finBegan, 173u) << "the closing scene's 173 steps";
    EXPECT_EQ(live.hashes.size(), live.cleared + 1) << "one more step ends the run";
    EXPECT_EQ(live.end, "end roll");
    for (const fs::path& text : kEndings)
        EXPECT_FALSE(readText(text).empty()) << text;

    const Played playback = play(true);
    EXPECT_EQ(playback.scenes, kChain);
    EXPECT_EQ(playback.end, "title");
    for (const fs::path& text : kEndings)
        EXPECT_FALSE(fs::exists(text)) << "nothing written in playback: " << text;
    // The lengths are compared first because the loop indexes both lists. The loop then stops at
    // the first step that differs, which is where the runs parted.
    ASSERT_EQ(playback.hashes.size(), live.hashes.size());
    for (size_t i = 0; i < live.hashes.size(); ++i)
        ASSERT_EQ(playback.hashes[i], live.hashes[i]) << "step " << i + 1;
}

} // namespace
