// Scene goldens: every stage half, boss phase and closing scene of the catalogue on each
// difficulty, played live by the real ship under a fixed script of keys until the scene hands
// over, the stage is cleared or 6000 steps have run; its trace (tests/golden/scenes/) holds the
// state every 60 steps. KARVELLE_UPDATE_GOLDENS=1 writes the traces instead of comparing.
#include <gtest/gtest.h>

#include <dinput.h>

#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <ostream>
#include <sstream>
#include <string>
#include <typeinfo>
#include <vector>

#include "game/engine/GamePanel.h"
#include "tests/game/app/ScreenTestSupport.h"
#include "tests/game/engine/GoldenTrace.h"
#include "tests/game/stages/SceneCatalogue.h"
#include "tests/game/stages/SceneRunner.h"

namespace {

constexpr int32_t kMostSteps = 6000;
constexpr uint32_t kSeed = 4501;
constexpr const char* kDifficulties[] = {"EASY", "NORMAL", "HARD"};

struct Case {
    const char* scene;
    int32_t difficulty;
};

std::vector<Case> allCases() {
    std::vector<Case> cases;
    for (const SceneTesting::SceneRow& row : SceneTesting::kScenes)
        for (int32_t d = 0; d < 3; ++d)
            cases.push_back({row.name, d});
    return cases;
}

std::string caseName(const Case& c) {
    return std::string(c.scene) + "_" + kDifficulties[c.difficulty];
}

std::string sceneName(const Qor::GamePanel& game) {
    if (!game.scene) return "none";
    const std::string name = SceneTesting::TypeName(typeid(*game.scene));
    return name.substr(name.rfind(':') + 1);
}

// The keys of step s: the shot held; from the start, right and left in spans of 90 steps around
// the middle; slow in every third span; a bomb at step 400.
std::vector<int> keysAt(int32_t s) {
    std::vector<int> keys = {DIK_Z};
    const int32_t span = s / 90;
    keys.push_back(span % 4 == 0 || span % 4 == 3 ? DIK_RIGHT : DIK_LEFT);
    if (span % 3 == 2) keys.push_back(DIK_LSHIFT);
    if (s == 400) keys.push_back(DIK_X);
    return keys;
}

std::string readText(const std::filesystem::path& path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

void PrintTo(const Case& c, std::ostream* out) {
    *out << caseName(c);
}

class GoldenScenesTest : public ::testing::TestWithParam<Case> {};

TEST_P(GoldenScenesTest, PlaysAsItsGolden) {
    const Case& c = GetParam();
    SceneTesting::SceneRunner runner(c.scene, {.difficulty = c.difficulty, .seed = kSeed});
    Qor::GamePanel& game = runner.Game();
    std::vector<GoldenTrace::Line> lines;
    while (runner.Steps() < kMostSteps && sceneName(game) == c.scene) {
        const int32_t before = runner.Steps();
        ScreenTesting::HoldKeys(keysAt(before + 1));
        game.Update();
        if (runner.Steps() == before) break;
        if (runner.Steps() % GoldenTrace::kEvery == 0)
            lines.push_back(GoldenTrace::LineOf(game, runner.Steps()));
    }
    const std::string last = "end " + sceneName(game) + " steps " + std::to_string(runner.Steps()) +
                             " score " + std::to_string(game.score);
    const std::filesystem::path path =
        std::filesystem::path(KARVELLE_GOLDEN_DIR) / "scenes" / (caseName(c) + ".trace");
    if (std::getenv("KARVELLE_UPDATE_GOLDENS")) {
        std::filesystem::create_directories(path.parent_path());
        std::ofstream out(path, std::ios::binary);
        for (const GoldenTrace::Line& line : lines)
            out << GoldenTrace::Format(line) << '\n';
        out << last << '\n';
        ASSERT_TRUE(out) << path;
        return;
    }
    const std::string golden = readText(path);
    ASSERT_FALSE(golden.empty()) << path << " is missing: tools/update-goldens makes it";
    EXPECT_EQ(GoldenTrace::Compare(caseName(c), golden, lines, last), "");
}

INSTANTIATE_TEST_SUITE_P(Catalogue, GoldenScenesTest, ::testing::ValuesIn(allCases()),
                         [](const auto& info) { return caseName(info.param); });

} // namespace
