// Stage 1's first half on the scene runner: its opening, its timeline and its hand-over.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "framework/game/graphics/DrawRecorder.h"
#include "framework/game/graphics/Graphics.h"
#include "framework/game/sound/SoundManager.h"
#include "game/app/data/ArcInStream.h"
#include "game/app/saves/MusicRoomData.h"
#include "game/stages/Stage1.h"
#include "game/stages/WhiteEffect.h"
#include "platform_test.h"
#include "tests/game/stages/SceneRunner.h"

namespace {

namespace fs = std::filesystem;
using SceneTesting::RunOptions;
using SceneTesting::SceneRunner;

const fs::path kCopy = fs::u8path("シナリオ/02：Stage1.txt");
constexpr char kMusic[] = "sound/始(1面道中).ogg";

std::string fileBytes(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

std::string memberBytes(const wchar_t* member) {
    Qor::ArcInStream in(member);
    std::string bytes(in.GetSize(), '\0');
    in.Read(bytes.data(), uint32_t(bytes.size()));
    return bytes;
}

class Stage1Test : public ::testing::Test {
protected:
    void SetUp() override {
        fs::remove_all(fs::u8path("シナリオ"));
        fs::create_directory(fs::u8path("シナリオ"));
        Qor::LoadMusicRoomData().flag[1] = 0;
    }
    void TearDown() override { PlatformTest::SetFileCallHook(nullptr); }
};

// The opening of a live run and of a replay: the same steps, the copy only when live.
TEST_F(Stage1Test, OpeningStopsTheMusicFlashesAndStartsTheStageMusicInStep101) {
    for (bool replay : {false, true}) {
        SCOPED_TRACE(replay ? "replay" : "live");
        SetUp();
        Vesk::Game::SoundManager::GetInstance()->fadeFrames = 30;
        SceneRunner runner("Stage1", RunOptions{.replay = replay});
        ASSERT_TRUE(runner.Step());
        EXPECT_EQ(Vesk::Game::SoundManager::GetInstance()->fadeFrames, 0) << "fade cancelled";
        const std::vector<SceneTesting::Added> flashes =
            runner.AddedOf("Qor::Stage1Classes::WhiteEffect");
        ASSERT_EQ(flashes.size(), 1u);
        EXPECT_EQ(flashes[0].step, 1);
        ASSERT_EQ(runner.Game().effectLayers[7].size(), 1u);
        ASSERT_TRUE(runner.RunTo(100));
        EXPECT_TRUE(runner.StepsHeard(kMusic).empty());
        EXPECT_EQ(Qor::LoadMusicRoomData().flag[1], 0);
        ASSERT_TRUE(runner.RunTo(101));
        EXPECT_EQ(runner.StepsHeard(kMusic), std::vector<int32_t>{101});
        EXPECT_EQ(Qor::LoadMusicRoomData().flag[1], 1) << "heard, in a replay too";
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
        bool fileAfter;
    };
    const Case cases[] = {
        {"an existing copy", [] { std::ofstream(kCopy, std::ios::binary) << "mine"; }, true},
        {"a folder at the path", [] { fs::create_directory(kCopy); }, false},
        {"an unwritable folder",
         [] {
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
        ASSERT_TRUE(runner.RunTo(102)) << "the run goes on";
        PlatformTest::SetFileCallHook(nullptr);
        EXPECT_EQ(fs::is_regular_file(kCopy), c.fileAfter);
        if (c.fileAfter) {
            EXPECT_EQ(fileBytes(kCopy), "mine");
        }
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
        uint32_t alpha;
    } cases[] = {{1, 255}, {30, 255}, {31, 252}, {119, 2}};
    for (const auto& c : cases) {
        ASSERT_TRUE(runner.RunTo(c.step));
        ASSERT_EQ(runner.Game().effectLayers[7].size(), 1u) << c.step;
        Qor::Effect* flash = runner.Game().effectLayers[7].front();
        EXPECT_EQ(flash->frame, c.step);
        GraphicsTesting::DrawRecorder recorder;
        Vesk::Game::Graphics2D* g = Vesk::Game::Graphics::GetInstance()->CreateGraphics2D();
        flash->Draw(g);
        delete g;
        ASSERT_EQ(recorder.entries.size(), 1u) << c.step;
        EXPECT_EQ(recorder.entries[0].state.colour >> 24, c.alpha) << c.step;
        EXPECT_FLOAT_EQ(recorder.entries[0].vertices[0].x, 13.5f);
        EXPECT_FLOAT_EQ(recorder.entries[0].vertices[3].y, 586.5f);
    }
    ASSERT_TRUE(runner.RunTo(120));
    EXPECT_TRUE(runner.Game().effectLayers[7].empty());
}

} // namespace
