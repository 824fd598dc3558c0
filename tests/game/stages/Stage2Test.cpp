// Stage 2's first half on the scene runner: its opening, its timeline with the script's own
// draws, its hand-over, and a run closed while the big eye's wheel is up.
#include <gtest/gtest.h>

#include <filesystem>
#include <random>
#include <string>
#include <typeinfo>
#include <vector>

#include "game/app/data/ArcInStream.h"
#include "game/app/saves/MusicRoomData.h"
#include "game/bosses/midboss2/BossH2_1.h"
#include "game/engine/DelayEffect.h"
#include "game/engine/Item.h"
#include "game/engine/Laser.h"
#include "game/engine/PlayHooks.h"
#include "game/stages/CircleEffect.h"
#include "game/stages/Stage2.h"
#include "game/stages/Stage2Classes.h"
#include "tests/game/engine/PlayTestSupport.h"
#include "tests/game/stages/SceneRunner.h"

namespace {

namespace fs = std::filesystem;
namespace S2 = Qor::Stage2Classes;
using SceneTesting::Added;
using SceneTesting::RunOptions;
using SceneTesting::SceneRunner;

// SetUp empties this folder before each test, so finding the file later proves that the run itself
// wrote it.
const fs::path kCopy = fs::u8path("シナリオ/03：Stage2.txt");
constexpr char kMusic[] = "sound/追(2面道中).ogg";
constexpr int32_t kNoFlag = -1;

// Beside the runner's log: the flag of every object handed over, in the same order; a winged
// eye's flag is its wing phase as built.
std::vector<int32_t> flags;
// The hook that SceneRunner installed, kept so that flagHook can pass each object on to it.
void (*runnerHook)(Qor::GamePanel&, const Qor::Sprite&) = nullptr;

// The casts try one class after another. An object of none of these classes gets -1, the same
// value a Row has when its spawn carries no flag.
int32_t flagOf(const Qor::Sprite& object) {
    if (auto* s = dynamic_cast<const S2::Spin1*>(&object)) return s->leftSide;
    if (auto* s = dynamic_cast<const S2::Spin2*>(&object)) return s->reverse;
    if (auto* c = dynamic_cast<const S2::Circle1*>(&object)) return c->aimed;
    if (auto* f = dynamic_cast<const S2::Fire2*>(&object)) return f->aimed;
    if (auto* e = dynamic_cast<const Qor::WingEyeBase*>(&object)) return e->wingPhase;
    return kNoFlag;
}

// The runner logs the object first and the flag follows, one per call, so flags[i] belongs to
// added[i]. Skipping the push for a class without a flag would shift the later ones.
void flagHook(Qor::GamePanel& game, const Qor::Sprite& object) {
    runnerHook(game, object);
    flags.push_back(flagOf(object));
}

// A runner on Stage2 whose hand-overs also log their flags.
struct FlaggedRunner : SceneRunner {
    explicit FlaggedRunner(RunOptions options) : SceneRunner("Stage2", options) {
        // The base constructor may already have logged objects, so the list is padded to that
        // length. As flags is global, this also drops what an earlier runner left.
        flags.assign(added.size(), kNoFlag);
        // Saved before the next line replaces it; the other way round, flagHook would call itself
        // without end.
        runnerHook = Qor::playHooks.objectAdded;
        Qor::playHooks.objectAdded = flagHook;
    }
};

// One spawn, with t in the script's time, which is one less than the runner's step.
struct Row {
    int32_t t;
    std::string type;
    float x, y, vx, vy;
    int32_t hp;
    int32_t flag;
    // Floats are compared exactly, so the table has to use the same float values as the script,
    // such as 1.6f.
    bool operator==(const Row&) const = default;
};

// Lets gtest print a differing row in readable form.
std::ostream& operator<<(std::ostream& out, const Row& r) {
    return out << "t " << r.t << " " << r.type << " (" << r.x << ", " << r.y << ") v (" << r.vx
               << ", " << r.vy << ") hp " << r.hp << " flag " << r.flag;
}

// The Part's spawn table, in spawn order; the eyes' flags (their wing phases) are left out.
std::vector<Row> expectedTimeline(int32_t difficulty) {
    std::vector<Row> rows;
    // Rows are compared by index, so calls to this must follow spawn order, also among objects of
    // one t.
    auto add = [&](int32_t t, const char* type, float x, float y, float vx, float vy, int32_t hp,
                   int32_t flag = kNoFlag) {
        rows.push_back({t, std::string("Qor::") + type, x, y, vx, vy, hp, flag});
    };
    // Spawns at t 240 to 310. The flag starts at 1 and alternates; the next column, at x 370,
    // starts at 0.
    for (int32_t i = 0; i < 8; ++i)
        add(240 + 10 * i, "Stage2Classes::Spin1", 170, -29, 0, 8, 10, i % 2 == 0);
    for (int32_t i = 0; i < 8; ++i)
        add(380 + 10 * i, "Stage2Classes::Spin1", 370, -29, 0, 8, 10, i % 2 == 1);
    for (int32_t i = 0; i < 8; ++i)
        add(520 + 10 * i, "Stage2Classes::Spin2", -10, 50, 8, 0, 15, 0);
    // The inner and outer pairs take turns every 80 steps: t 780, 860, 940, 1020, 1100 and 1180.
    for (int32_t r = 0; r < 3; ++r) {
        for (const auto& [t, a, b] : {std::tuple{780 + 160 * r, 170.0f, 370.0f},
                                      std::tuple{860 + 160 * r, 90.0f, 450.0f}}) {
            // Each needle is followed at once by its circle, before the pair's second needle.
            for (const float x : {a, b}) {
                add(t, "Stage2Classes::Needle1", x, -9, 0, 2, 80);
                add(t, "CircleEffect", x, -9, 0, 0, 0);
            }
        }
    }
    add(1640, "Stage2Classes::Ball1", 270, -29, 0, 0, 350);
    // Eight pairs, t 1640 to 1780, left before right; the ball comes ahead of the first pair,
    // which shares its t.
    for (int32_t k = 0; k < 8; ++k) {
        add(1640 + 20 * k, "Stage2Classes::Fire1", 70, -29, 0, 3.5f, 30);
        add(1640 + 20 * k, "Stage2Classes::Fire1", 470, -29, 0, 3.5f, 30);
    }
    for (int32_t i = 0; i < 8; ++i)
        add(1980 + 10 * i, "Stage2Classes::Spin2", 550, 50, -8, 0, 15, 1);
    const struct {
        int32_t t;
        std::vector<std::tuple<float, float, bool>> circles;
    } waves[] = {
        {2240, {{450, 160, false}, {270, 120, true}, {90, 160, false}}},
        {2940,
         {{470, 160, false},
          {370, 120, true},
          {270, 160, false},
          {170, 120, true},
          {70, 160, false}}},
    };
    // A wave's circles come first, then their fires in the same order and with the same flags. The
    // circle at (450, 160) of t 2240 gives a fire at (450, 150) at t 2299.
    for (const auto& wave : waves) {
        for (const auto& [x, y, aimed] : wave.circles)
            add(wave.t, "Stage2Classes::Circle1", x, y, 0, 0, 0, aimed);
        // Summoned at the circles' age 60, 10 pixels above them.
        for (const auto& [x, y, aimed] : wave.circles)
            add(wave.t + 59, "Stage2Classes::Fire2", x, y - 10, 0, 0, 80, aimed);
        // These eyes come between the two waves, after the fires of t 2299 and before the circles
        // of t 2940, so they are added within the first pass.
        if (wave.t == 2240) {
            for (const float x : {450.0f, 270.0f, 90.0f})
                add(2600, "Stage2Classes::WingEye2", x, -29, 0, 1.6f, 100);
        }
    }
    add(3340, difficulty == 2 ? "Stage2Classes::WingEye4" : "Stage2Classes::WingEye3", 270, -29, 0,
        0, 600);
    return rows;
}

// Enemies are told by their list, the two circle classes by type. Bullets, items and other effects
// are left out of the comparison.
bool inTimeline(const Added& a) {
    return a.list == "enemy" || a.type == "Qor::CircleEffect" ||
           a.type == "Qor::Stage2Classes::Circle1";
}

bool isEye(const std::string& type) {
    return type.find("WingEye") != std::string::npos;
}

// trunc(36u) of the next draw of rng.
int32_t phaseFrom(std::mt19937& rng) {
    // A draw of 0.5 gives phase 18. The generator is taken by reference, so repeated calls give
    // the phases of successive eyes.
    return int32_t(PlayTesting::Uniform(rng) * 36.0f);
}

class Stage2Test : public ::testing::Test {
protected:
    void SetUp() override {
        fs::remove_all(fs::u8path("シナリオ"));
        fs::create_directory(fs::u8path("シナリオ"));
        // Cleared so that the 1 expected after the music starts must come from this run.
        Qor::LoadMusicRoomData().flag[3] = 0;
    }
};

// The bullets left on the field become items before anything else of the opening.
TEST_F(Stage2Test, OpeningTurnsEveryBulletIntoAnItemThenFlashesAndStartsTheMusicAtT100) {
    SceneRunner runner("Stage2");
    Qor::GamePanel& game = runner.Game();
    Qor::currentGamePanel = &game;
    Qor::Angle down(90.0f);
    game.AddEnemyShot(new Qor::AngleShot(down, 1.0f, 1, 100, 200));
    game.AddEffect(new Qor::DelayEffect(1, new Qor::AngleShot(down, 1.0f, 1, 300, 210), 30));
    game.AddEnemyShot(new Qor::PutLaser(400, 220, 10, 100, 1, 0, down));
    // Forgets the objects the test itself put in, so that the log holds just what the opening
    // makes.
    runner.added.clear();
    ASSERT_TRUE(runner.Step());
    std::vector<std::string> order;
    for (const Added& a : runner.added)
        if (a.step == 1) order.push_back(a.type);
    ASSERT_GE(order.size(), 4u);
    EXPECT_EQ(order[3], "Qor::Stage2Classes::WhiteEffect") << "after the three items";
    ASSERT_EQ(game.items.size(), 3u);
    for (const Qor::Item* item : game.items)
        EXPECT_EQ(item->kind, 8);
    // Shots already on the field are turned first, in their order, and the pending one last,
    // although it was added second.
    const std::vector<Added> items = runner.AddedTo("item");
    ASSERT_EQ(items.size(), 3u);
    EXPECT_EQ(items[0].x, 100.0f);
    EXPECT_EQ(items[1].x, 400.0f) << "where the laser stands";
    EXPECT_EQ(items[1].y, 220.0f);
    EXPECT_EQ(items[2].x, 300.0f) << "the pending shot's";
    EXPECT_TRUE(game.enemyShots.empty());
    EXPECT_TRUE(game.effectLayers[5].empty());

    ASSERT_TRUE(runner.RunTo(101));
    EXPECT_EQ(runner.StepsHeard(kMusic), std::vector<int32_t>{101}) << "t 100";
    EXPECT_EQ(Qor::LoadMusicRoomData().flag[3], 1);
    ASSERT_TRUE(fs::exists(kCopy));
    // Only the size is compared with the archive's script, not the contents.
    EXPECT_EQ(fs::file_size(kCopy), Qor::ArcInStream(L"text/03：Stage2.txt").GetSize());
}

// Every spawn of the Part's table at its t, with its position, velocity, hit points and flag,
// and nothing else; finished at t 3900 on every difficulty, then the mid-boss.
TEST_F(Stage2Test, TimelineSpawnsEveryWaveAtItsTimeAndHandsOverToTheMidBossAt3900) {
    for (const int32_t difficulty : {0, 1, 2}) {
        SCOPED_TRACE(difficulty);
        FlaggedRunner runner(RunOptions{.difficulty = difficulty});
        ASSERT_TRUE(runner.RunTo(3900));
        EXPECT_TRUE(dynamic_cast<Qor::Stage2*>(runner.Game().scene)) << "t 3899";
        EXPECT_FALSE(runner.Game().scene->finished);
        ASSERT_TRUE(runner.RunTo(3901));
        EXPECT_TRUE(dynamic_cast<Qor::BossH2_1*>(runner.Game().scene)) << "after t 3900";
        // Difficulty 1 is checked for its hand-over alone; 0 and 2 cover both choices of the last
        // big eye.
        if (difficulty == 1) continue;
        std::vector<Row> seen;
        ASSERT_EQ(flags.size(), runner.added.size());
        for (size_t i = 0; i < runner.added.size(); ++i) {
            const Added& a = runner.added[i];
            if (a.step > 3901 || !inTimeline(a)) continue;
            // Step 241 becomes t 240. The eyes' phases are random, so they are masked here and
            // checked in the next test.
            seen.push_back({a.step - 1, a.type, a.x, a.y, a.vx, a.vy, a.hp,
                            isEye(a.type) ? kNoFlag : flags[i]});
        }
        const std::vector<Row> expected = expectedTimeline(difficulty);
        // Stops on a missing or extra spawn before the loop indexes both lists together.
        ASSERT_EQ(seen.size(), expected.size());
        for (size_t i = 0; i < seen.size(); ++i)
            EXPECT_EQ(seen[i], expected[i]) << "row " << i;
    }
}

// The script's only draws are the eyes' wing phases: the first draws of their step.
TEST_F(Stage2Test, TheEyesDrawTheirWingPhasesFirstInTheirStep) {
    for (const int32_t difficulty : {0, 2}) {
        SCOPED_TRACE(difficulty);
        FlaggedRunner runner(RunOptions{.difficulty = difficulty});
        for (const int32_t t : {2600, 3340}) {
            ASSERT_TRUE(runner.RunTo(t));
            // A copy taken just before the spawning step: replaying the draws on it leaves the
            // run's own generator alone.
            std::mt19937 reference = runner.Game().rng;
            const size_t before = runner.added.size();
            ASSERT_TRUE(runner.Step());
            std::vector<int32_t> phases;
            for (size_t i = before; i < runner.added.size(); ++i)
                if (isEye(runner.added[i].type)) phases.push_back(flags[i]);
            std::vector<int32_t> expected;
            for (size_t i = 0; i < (t == 2600 ? 3u : 1u); ++i)
                expected.push_back(phaseFrom(reference));
            // Equal only if no other draw comes before or between the eyes' draws in this step.
            EXPECT_EQ(phases, expected) << "t " << t;
        }
    }
}

// Closed with the wheel up and every kind of bullet out: the sanitizer sees no leak.
TEST_F(Stage2Test, ARunClosedWhileTheWheelIsUpLeavesNothingBehind) {
    SceneRunner runner("Stage2", RunOptions{.difficulty = 2});
    ASSERT_TRUE(runner.RunTo(3501));
    int32_t lasers = 0;
    for (const Qor::Shot* shot : runner.Game().enemyShots)
        lasers += dynamic_cast<const S2::WELaser2*>(shot) != nullptr;
    // Proves that the lasers are out at the moment of closing; without them the test would pass
    // without checking anything.
    EXPECT_EQ(lasers, 5);
    runner.Close();
}

} // namespace
