// Stage 1's first half on the scene runner: its opening, its timeline and its hand-over.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <typeinfo>
#include <vector>

#include "framework/game/graphics/DrawRecorder.h"
#include "framework/game/graphics/Graphics.h"
#include "framework/game/sound/SoundManager.h"
#include "game/app/data/ArcInStream.h"
#include "game/app/saves/MusicRoomData.h"
#include "game/bosses/midboss1/BossH1_1.h"
#include "game/stages/Stage1.h"
#include "game/stages/WhiteEffect.h"
#include "game/engine/StateHash.h"
#include "platform_test.h"
#include "tests/game/stages/SceneRunner.h"

namespace {

namespace fs = std::filesystem;
using SceneTesting::RunOptions;
using SceneTesting::SceneRunner;

const fs::path kCopy = fs::u8path("シナリオ/02：Stage1.txt");
constexpr char kMusic[] = "sound/始(1面道中).ogg";

// Binary mode keeps the line ends as they are. A file that cannot be opened gives an empty string.
std::string fileBytes(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// The whole archive member as raw bytes, to hold against the copy on disk.
std::string memberBytes(const wchar_t* member) {
    Qor::ArcInStream in(member);
    std::string bytes(in.GetSize(), '\0');
    in.Read(bytes.data(), uint32_t(bytes.size()));
    return bytes;
}

// Gives each test an empty scenario folder and a stage music not yet marked as heard, and takes
// the file hook away afterwards.
class Stage1Test : public ::testing::Test {
protected:
    // Tests with several cases also call this themselves between cases, because gtest runs it just
    // once for a test.
    void SetUp() override {
        fs::remove_all(fs::u8path("シナリオ"));
        fs::create_directory(fs::u8path("シナリオ"));
        Qor::LoadMusicRoomData().flag[1] = 0;
    }
    // Runs even after a failed ASSERT has left the test early, so a hook cannot reach the next
    // test.
    void TearDown() override { PlatformTest::SetFileCallHook(nullptr); }
};

// The opening of a live run and of a replay: the same steps, the copy only when live.
TEST_F(Stage1Test, OpeningStopsTheMusicFlashesAndStartsTheStageMusicInStep101) {
    for (bool replay : {false, true}) {
        SCOPED_TRACE(replay ? "replay" : "live");
        // Without this the replay would find the copy and the heard mark left by the live run.
        SetUp();
        // A fade under way, so that its end in the first step can be seen.
        Vesk::Game::SoundManager::GetInstance()->fadeFrames = 30;
        SceneRunner runner("Stage1", RunOptions{.replay = replay});
        ASSERT_TRUE(runner.Step());
        EXPECT_EQ(Vesk::Game::SoundManager::GetInstance()->fadeFrames, 0) << "fade cancelled";
        const std::vector<SceneTesting::Added> flashes =
            runner.AddedOf("Qor::Stage1Classes::WhiteEffect");
        // One flash, handed over in step 1 and still in its layer.
        ASSERT_EQ(flashes.size(), 1u);
        EXPECT_EQ(flashes[0].step, 1);
        ASSERT_EQ(runner.Game().effectLayers[7].size(), 1u);
        // Step 100 is the last one before the music, and nothing may have happened yet.
        ASSERT_TRUE(runner.RunTo(100));
        EXPECT_TRUE(runner.StepsHeard(kMusic).empty());
        EXPECT_EQ(Qor::LoadMusicRoomData().flag[1], 0);
        ASSERT_TRUE(runner.RunTo(101));
        EXPECT_EQ(runner.StepsHeard(kMusic), std::vector<int32_t>{101});
        EXPECT_EQ(Qor::LoadMusicRoomData().flag[1], 1) << "heard, in a replay too";
        // A replay writes no copy, although it marks the music as heard.
        EXPECT_EQ(fs::exists(kCopy), !replay);
        if (!replay) {
            EXPECT_EQ(fileBytes(kCopy), memberBytes(L"text/02：Stage1.txt"));
        }
    }
}

// An existing copy stays as it is; a copy that cannot be written is skipped and the run goes on.
TEST_F(Stage1Test, TheScenarioCopyNeverRewritesAndNeverStopsTheRun) {
    struct Case {
        const char* name;
        void (*prepare)();
        // Whether a regular file is at the path afterwards.
        bool fileAfter;
    };
    const Case cases[] = {
        {"an existing copy", [] { std::ofstream(kCopy, std::ios::binary) << "mine"; }, true},
        {"a folder at the path", [] { fs::create_directory(kCopy); }, false},
        {"an unwritable folder",
         [] {
             // Fails just the opening of files under the scenario folder. Every other call gets
             // ERROR_SUCCESS and goes through, so the rest of the game can still read its files.
             PlatformTest::SetFileCallHook([](const char* api, const std::string& path) -> DWORD {
                 const bool inside = path.find("シナリオ") != std::string::npos;
                 return inside && std::string(api) == "CreateFileW" ? ERROR_ACCESS_DENIED
                                                                    : ERROR_SUCCESS;
             });
         },
         false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        SetUp();
        c.prepare();
        SceneRunner runner("Stage1");
        // One step past 101, in which the copy is attempted.
        ASSERT_TRUE(runner.RunTo(102)) << "the run goes on";
        // Taken away before the checks and before the next case prepares its folder.
        PlatformTest::SetFileCallHook(nullptr);
        // A folder at the path does not count as a file, so the second case expects false though
        // the path exists.
        EXPECT_EQ(fs::is_regular_file(kCopy), c.fileAfter);
        if (c.fileAfter) {
            EXPECT_EQ(fileBytes(kCopy), "mine");
        }
        // Counts what the folder holds: one entry if something is at the path, be it the file or
        // the folder, and otherwise none. A half-written file under another name would raise the
        // count.
        EXPECT_EQ(
            std::distance(fs::directory_iterator(fs::u8path("シナリオ")), fs::directory_iterator()),
            fs::exists(kCopy) ? 1 : 0)
            << "no partial file";
    }
}

// Opaque for 30 steps, then fading; drawn for the last time at age 119 and deleted at 120.
TEST_F(Stage1Test, TheFlashFadesOutOverNinetySteps) {
    SceneRunner runner("Stage1");
    const struct {
        int32_t step;
        // The values fit 255 * (120 - age) / 90 cut to a whole number: age 31 gives 252 and age
        // 119 gives 2.
        uint32_t alpha;
    } cases[] = {{1, 255}, {30, 255}, {31, 252}, {119, 2}};
    for (const auto& c : cases) {
        ASSERT_TRUE(runner.RunTo(c.step));
        ASSERT_EQ(runner.Game().effectLayers[7].size(), 1u) << c.step;
        Qor::Effect* flash = runner.Game().effectLayers[7].front();
        // The flash is updated in the step that adds it, so its age equals the step number.
        EXPECT_EQ(flash->frame, c.step);
        // Made before the drawing, so that it catches the flash's one draw call.
        GraphicsTesting::DrawRecorder recorder;
        Vesk::Game::Graphics2D* g = Vesk::Game::Graphics::GetInstance()->CreateGraphics2D();
        flash->Draw(g);
        delete g;
        ASSERT_EQ(recorder.entries.size(), 1u) << c.step;
        // The alpha is the top byte of the colour.
        EXPECT_EQ(recorder.entries[0].state.colour >> 24, c.alpha) << c.step;
        EXPECT_FLOAT_EQ(recorder.entries[0].vertices[0].x, 13.5f);
        EXPECT_FLOAT_EQ(recorder.entries[0].vertices[3].y, 586.5f);
    }
    ASSERT_TRUE(runner.RunTo(120));
    EXPECT_TRUE(runner.Game().effectLayers[7].empty());
}

// What is expected of one enemy as it enters: its step, class name, place, speed and hit points.
struct Spawn {
    int32_t step;
    std::string type;
    float x, y, vx, vy;
    int32_t hp;
};

// The timeline as the script's table gives it, for difficulty d.
std::vector<Spawn> timeline(int32_t d) {
    // Filled in the order of the steps, because the test compares it entry by entry with what the
    // runner noted.
    std::vector<Spawn> spawns;
    int32_t step = 201;
    const std::string first = "Qor::Stage1Classes::firstEnem";
    for (int wave = 0; wave < 2; ++wave) {
        // A column of six spans 120 steps and a pause of 35 follows, so the four columns start at
        // 201, 356, 511 and 666.
        for (float x : {94.0f, 446.0f}) {
            for (int i = 0; i < 6; ++i, step += 20)
                spawns.push_back({step, first, x, -10, 0, 2.7f, 20});
            step += 35;
        }
    }
    // These begin at step 821 and come every 25 steps, the last at 1146.
    for (float x : {184, 476, 376, 54, 270, 320, 84, 406, 94, 340, 49, 436, 488, 64}) {
        spawns.push_back({step, "Qor::Stage1Classes::Uenemy", x, -10, 0, 3.7f, 20});
        step += 25;
    }
    // The running step goes from 1171 to 1371, where the nine big ones begin; the last of them
    // comes at 1571.
    step += 200;
    for (int i = 0; i < 3; ++i) {
        // The step and the name in these three are placeholders; both are filled in when the entry
        // is pushed.
        for (const Spawn& e :
             {Spawn{0, "", 531, 30, -2.5f, 1.7f, 60}, Spawn{0, "", -5, 13, 2.5f, 1.7f, 60},
              Spawn{0, "", 531, 40, -2.5f, 1.7f, 60}}) {
            spawns.push_back({step, "Qor::Stage1Classes::Exhibit", e.x, e.y, e.vx, e.vy, e.hp});
            step += 25;
        }
    }
    const std::string eye = "Qor::Stage1Classes::WingEye3";
    // The last four are given by absolute step. Their hit points grow by 18 per difficulty: the
    // first has 150 on EASY and 186 on HARD.
    spawns.push_back({1696, eye, 80, -10, 0, 5.8f, 18 * d + 150});
    spawns.push_back({1816, eye, 426, -10, 0, 3.2f, 18 * d + 150});
    spawns.push_back({2046, eye, 360, -10, 0, 4.5f, 18 * d + 180});
    spawns.push_back({2076, eye, 161, -10, 0, 5.0f, 18 * d + 180});
    return spawns;
}

// Every enemy in its step, none two in a step; the scene finishes in step 2536 and the mid-boss
// runs in 2537 with the survivors still in the field.
TEST_F(Stage1Test, TheTimelineSpawnsEveryEnemyInItsStepAndHandsOverIn2536) {
    for (int32_t d : {0, 2}) {
        SCOPED_TRACE("difficulty " + std::to_string(d));
        SceneRunner runner("Stage1", RunOptions{.difficulty = d});
        ASSERT_TRUE(runner.RunTo(2535));
        // One step before the end the scene must still be running.
        EXPECT_FALSE(runner.Game().scene->finished);
        ASSERT_TRUE(runner.RunTo(2536));
        EXPECT_EQ(typeid(*runner.Game().scene), typeid(Qor::BossH1_1)) << "made at the end of 2536";
        // The mid-boss exists but has not run yet; its first step is 2537.
        EXPECT_EQ(runner.Game().scene->frame, 0);
        EXPECT_FALSE(runner.Game().enemies.empty()) << "survivors stay for the mid-boss";
        ASSERT_TRUE(runner.RunTo(2537));
        EXPECT_EQ(runner.Game().scene->frame, 1) << "the mid-boss ran";

        const std::vector<SceneTesting::Added> enemies = runner.AddedTo("enemy");
        const std::vector<Spawn> expected = timeline(d);
        // An ASSERT, since the loop below indexes both lists by the expected size.
        ASSERT_EQ(enemies.size(), expected.size());
        for (size_t i = 0; i < expected.size(); ++i) {
            const Spawn& e = expected[i];
            const SceneTesting::Added& a = enemies[i];
            SCOPED_TRACE("spawn " + std::to_string(i) + " " + e.type);
            EXPECT_EQ(a.step, e.step);
            EXPECT_EQ(a.type, e.type);
            // Place and speed are those at the moment of entry, before the first move, so y is
            // still -10.
            EXPECT_EQ(a.x, e.x);
            EXPECT_EQ(a.y, e.y);
            EXPECT_EQ(a.vx, e.vx);
            EXPECT_EQ(a.vy, e.vy);
            EXPECT_EQ(a.hp, e.hp);
            if (i > 0) {
                // Strictly rising steps mean that no step adds two enemies.
                EXPECT_LT(enemies[i - 1].step, a.step) << "two in one step";
            }
        }
    }
}

// The stage played live and played back from its (empty) input give the same state after every
// step; drawing frames in one of them changes nothing.
TEST_F(Stage1Test, APlaybackRepeatsTheLiveStageStepForStep) {
    // One hash per step; entry i belongs to step i + 1.
    std::vector<uint64_t> live;
    {
        SceneRunner runner("Stage1", RunOptions{.difficulty = 2, .seed = 99});
        while (runner.Steps() < 2536 && runner.Step()) {
            live.push_back(Qor::HashState(runner.Game()));
            // Just the live run draws. If drawing changed the state, for instance by taking a
            // number from the game's generator, the hashes would part from there on.
            if (runner.Steps() % 7 == 0) runner.DrawFrame();
        }
    }
    // Catches a live run that stopped early, which the loop by itself would let pass.
    ASSERT_EQ(live.size(), 2536u);
    SceneRunner playback("Stage1", RunOptions{.difficulty = 2, .seed = 99, .replay = true});
    for (size_t i = 0; i < live.size(); ++i) {
        ASSERT_TRUE(playback.Step());
        // An ASSERT, so the failure names the first step that differs and not all those after it.
        ASSERT_EQ(Qor::HashState(playback.Game()), live[i]) << "step " << i + 1;
    }
}

// A run dropped mid-wait frees its scene, its script's stack and every object (the leak checker
// holds the rest).
TEST_F(Stage1Test, APlayScreenClosedMidStageLeavesNothing) {
    // The script waits between spawns at both steps: 300 lies in the first columns, and 2000
    // between the spawns of 1816 and 2046.
    for (int32_t step : {300, 2000}) {
        SceneRunner runner("Stage1", RunOptions{.difficulty = 2});
        ASSERT_TRUE(runner.RunTo(step));
        // Makes sure that there are live enemies to free when the screen closes.
        EXPECT_FALSE(runner.Game().enemies.empty()) << step;
        runner.Close();
    }
}

} // namespace
