// The play screen's construction, high score, continue and teardown.
#include <gtest/gtest.h>

#include <filesystem>
#include <random>
#include <unistd.h>

#include "PlayTestSupport.h"
#include "framework/game/Frame.h"
#include "tests/game/app/SaveTestSupport.h"
#include "tests/platform/PermissionBits.h"
#include "framework/game/image/DivImage.h"
#include "game/app/saves/ReplayData.h"
#include "game/app/saves/ScoreData.h"
#include "game/engine/PlayHooks.h"

namespace {

using namespace PlayTesting;

class GamePanelTest : public PlayTest {};

// The record has three sections and only the first holds input, {1, 2, 3}. It goes through a real
// save and load, so the panel gets what OpenReplay returns. The save is checked with EXPECT
// because gtest's ASSERT macros need a function that returns void. The file is removed before
// returning, so no call finds one left by an earlier call.
Vesk::Ptr<Qor::ReplayData> replayOf(uint32_t difficulty, uint32_t ship, uint32_t seed) {
    Qor::InputRecord record(3);
    record[0] = {1, 2, 3};
    EXPECT_TRUE(
        Qor::SaveReplay(L"rep_test.dat", int(difficulty), int(ship), seed, L"name", 0, record));
    Vesk::Ptr<Qor::ReplayData> data = Qor::OpenReplay(L"rep_test.dat");
    std::filesystem::remove("rep_test.dat");
    return data;
}

// One row of the table below. A false playable means the panel is still built, with its player and
// seed, but has no scene and an input record without sections.
struct Construction {
    const char* name;
    bool fromReplay;
    int32_t ship, difficulty;
    uint32_t seed; // the clock's value, or the record's
    bool playable;
};

TEST_F(GamePanelTest, BothConstructorsBuildTheRunTheyAreGiven) {
    const Construction cases[] = {
        {"live (2, 0): ship 2 on EASY", false, 2, 0, 777, true},
        {"live (0, 2): ship 0 on HARD", false, 0, 2, 4000000000u, true},
        {"replay of ship 1 on NORMAL", true, 1, 1, 99, true},
        {"live, difficulty -1", false, 1, -1, 5, false},
        {"live, difficulty 3", false, 1, 3, 5, false},
        {"live, ship 3", false, 3, 1, 5, false},
        {"replay with difficulty 5", true, 0, 5, 5, false},
    };
    for (const Construction& c : cases) {
        SCOPED_TRACE(c.name);
        Log().clear();
        // Must be set before the panel is built, because a live run takes its seed from the clock
        // during construction.
        clockValue = c.seed;
        Vesk::Ptr<Qor::GamePanel> run =
            c.fromReplay ? Vesk::MakePtr<Qor::GamePanel>(
                               replayOf(uint32_t(c.difficulty), uint32_t(c.ship), c.seed))
                         : NewRun(c.ship, c.difficulty);
        Qor::GamePanel& game = *run;
        EXPECT_EQ(Qor::currentGamePanel, &game);
        EXPECT_EQ(game.ship, c.ship);
        EXPECT_EQ(game.difficulty, c.difficulty);
        EXPECT_EQ(game.replay, c.fromReplay);
        EXPECT_EQ(bool(game.GetReplay()), c.fromReplay);
        EXPECT_EQ(game.seed, c.seed);
        // A second generator with the same seed gives the same first number only if construction
        // drew nothing from the run's own. The count of 1 below is therefore this one call.
        std::mt19937 reference(c.seed);
        EXPECT_EQ(game.NextUniform(), Uniform(reference));
        EXPECT_EQ(game.uniformDraws, 1u);
        EXPECT_EQ(game.draws3D, 1);
        EXPECT_EQ(game.pointItemValue, 10000);
        EXPECT_EQ(game.hiScore, 0);
        ASSERT_NE(game.player, nullptr);
        EXPECT_EQ(static_cast<TestPlayer*>(game.player)->ship, c.ship);
        EXPECT_EQ(game.player->gamePanel, &game);
        EXPECT_EQ(game.scene != nullptr, c.playable);
        // A playable run starts with three empty sections. This holds for the replay row too: the
        // {1, 2, 3} loaded from its file must not appear in the run's own record.
        EXPECT_EQ(game.inputRecord.size(), c.playable ? 3u : 0u);
        for (const Qor::InputSection& section : game.inputRecord)
            EXPECT_TRUE(section.empty());
        if (game.scene) {
            EXPECT_EQ(game.scene->gamePanel, &game);
            EXPECT_NE(game.scene->scriptStackPointer, nullptr); // started, suspended
        }
        EXPECT_EQ(game.boss, nullptr);
        // The streamed text is evaluated only when the check fails, so front() is never called on
        // an empty log.
        EXPECT_TRUE(Log().empty()) << "a script statement ran: " << Log().front();
    }
}

// A first scene that is a boss phase is the run's boss at once; a replay's never is.
TEST_F(GamePanelTest, AFirstSceneThatIsABossPhaseIsTheBossOfALiveRun) {
    Qor::STGScene* (*stageHook)(int) = Qor::playHooks.makeStage;
    // The hook is a plain function pointer, so this lambda can't capture anything.
    Qor::playHooks.makeStage = [](int) -> Qor::STGScene* {
        return new TestBoss(100, 10.0f, 270, 100);
    };
    Vesk::Ptr<Qor::GamePanel> live = NewRun(0, 1);
    EXPECT_EQ(live->boss, live->scene);
    // The comparison above would also pass if both pointers were null; this rules that out.
    EXPECT_NE(live->boss, nullptr);
    Vesk::Ptr<Qor::GamePanel> playback = Vesk::MakePtr<Qor::GamePanel>(replayOf(1, 0, 7));
    // The scene must exist first, or a null boss would prove nothing about how replays treat a
    // boss phase.
    ASSERT_NE(playback->scene, nullptr);
    EXPECT_EQ(playback->boss, nullptr);
    Qor::playHooks.makeStage = stageHook;
}

TEST_F(GamePanelTest, ReplayWithoutARecordHasNoScene) {
    // A null replay still counts as a replay: the flag is set, but there is neither a scene nor
    // any input section.
    Vesk::Ptr<Qor::GamePanel> run = Vesk::MakePtr<Qor::GamePanel>(Vesk::Ptr<Qor::ReplayData>());
    EXPECT_TRUE(run->replay);
    EXPECT_EQ(run->scene, nullptr);
    EXPECT_TRUE(run->inputRecord.empty());
}

TEST_F(GamePanelTest, HudImagesAreCellsOfTheirSheets) {
    Vesk::Ptr<Qor::GamePanel> run = NewRun(0, 0);
    struct Cell {
        const char* name;
        Vesk::Ptr<Vesk::Game::Image> image;
        uint32_t x, y, width, height;
    } cells[] = {
        {"life marker", run->lifeMarkerImage, 24, 0, 24, 24},
        {"bomb marker", run->bombMarkerImage, 0, 0, 24, 24},
        {"gauge frame", run->gaugeFrameImage, 0, 0, 64, 8},
        {"gauge bar", run->gaugeBarImage, 64, 2, 60, 4},
    };
    for (const Cell& c : cells) {
        SCOPED_TRACE(c.name);
        // The cast succeeds only for an image cut from a sheet, so a whole sheet used as the image
        // fails here.
        auto* div = dynamic_cast<Vesk::Game::DivImage*>(c.image.Get());
        ASSERT_NE(div, nullptr);
        EXPECT_EQ(div->x, c.x);
        EXPECT_EQ(div->y, c.y);
        EXPECT_EQ(div->width, c.width);
        EXPECT_EQ(div->height, c.height);
    }
    // The two markers are neighbouring 24-pixel cells, at x 24 and x 0, of one shared sheet.
    // Neither cast can give null here, since the loop has already asserted both.
    EXPECT_EQ(dynamic_cast<Vesk::Game::DivImage*>(run->lifeMarkerImage.Get())->sheet,
              dynamic_cast<Vesk::Game::DivImage*>(run->bombMarkerImage.Get())->sheet);
    EXPECT_TRUE(run->frameImage && run->frameLetterImage && run->frameDigitImage);
}

TEST_F(GamePanelTest, RunWithoutSceneOrShipReturnsToTheTitleAtItsFirstUpdate) {
    struct Case {
        const char* name;
        int32_t ship, difficulty;
        bool withStage, withShip;
    } cases[] = {
        {"difficulty -1", 0, -1, true, true},
        {"no stage maker", 0, 0, false, true},
        {"no ship maker", 0, 0, true, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Puts back the hook that the previous case set to null, so each case lacks only what its
        // own row says.
        InstallHooks();
        Log().clear();
        if (!c.withStage) Qor::playHooks.makeStage = nullptr;
        if (!c.withShip) Qor::playHooks.makeShip = nullptr;
        Vesk::Game::Frame* frame = Vesk::Game::Frame::GetInstance();
        // The frame is shared by the whole process, so its list is emptied before each case and
        // again after it.
        frame->panels.clear();
        frame->AddPanel(Vesk::MakePtr<TestScreen>("below"));
        Vesk::Ptr<Qor::GamePanel> run = NewRun(c.ship, c.difficulty);
        frame->AddPanel(run);
        EXPECT_EQ(run->scene, nullptr);
        run->Update();
        // The list holds "below", the run and the new title, in that order. Closed panels are only
        // marked and stay in the list, so the loop checks every panel but the last. This assertion
        // also keeps std::prev and back() off an empty list.
        ASSERT_EQ(frame->panels.size(), 3u);
        for (auto it = frame->panels.begin(); it != std::prev(frame->panels.end()); ++it)
            EXPECT_TRUE((*it)->closed);
        auto* title = static_cast<TestScreen*>(frame->panels.back().Get());
        EXPECT_EQ(title->name, "title");
        EXPECT_FALSE(title->closed);
        EXPECT_TRUE(Log().empty());
        frame->panels.clear();
    }
}

// Fills the best and second slots of one table, plus 55555 for difficulty 0, ship 0, which would
// show up if a run read the wrong table. Difficulty comes first here but ship comes first in
// NewRun, so writeBest(1, 2, ...) pairs with NewRun(2, 1).
void writeBest(int difficulty, int ship, uint32_t score) {
    Qor::ScoreData table;
    table.score[Qor::ScoreData::Index(difficulty, ship, 0)] = score;
    table.score[Qor::ScoreData::Index(difficulty, ship, 1)] = 7;
    table.score[Qor::ScoreData::Index(0, 0, 0)] = 55555;
    ASSERT_TRUE(Qor::SaveScoreData(table));
}

TEST_F(GamePanelTest, HighScoreIsTheBestOfTheTableOrZero) {
    EXPECT_EQ(NewRun(2, 1)->hiScore, 0) << "no score.dat";

    writeBest(1, 2, 123456);
    EXPECT_EQ(NewRun(2, 1)->hiScore, 123456);
    EXPECT_EQ(NewRun(1, 2)->hiScore, 0) << "another table";

    writeBest(1, 2, 4294967295u);
    // The table stores unsigned scores and the panel a signed one: 4294967295 is capped at the
    // largest int32_t instead of wrapping to -1.
    EXPECT_EQ(NewRun(2, 1)->hiScore, 2147483647);

    std::filesystem::remove("score.dat");
    std::filesystem::create_directory("score.dat");
    EXPECT_EQ(NewRun(0, 0)->hiScore, 0) << "a folder named score.dat";
    // std::filesystem::remove also deletes an empty folder, which frees the name for the damaged
    // file below.
    std::filesystem::remove("score.dat");

    // Three bytes are fewer than a single uint32_t score takes.
    SaveTest::WriteAll("score.dat", {0xFF, 0xFF, 1});
    EXPECT_EQ(NewRun(0, 0)->hiScore, 0) << "damaged";
}

TEST_F(GamePanelTest, UnreadableScoreFileGivesZero) {
    writeBest(0, 0, 500);
    // Mode bits don't stop a process running as root from reading, so clearing them is not enough
    // by itself to make the read fail.
    std::filesystem::permissions("score.dat", std::filesystem::perms::none);
    TestSupport::PermissionBitsBind bind;
    EXPECT_EQ(NewRun(0, 0)->hiScore, 0);
}

TEST_F(GamePanelTest, ContinueResetsTheScoreCountersAndKeepsTheRest) {
    Vesk::Ptr<Qor::GamePanel> run = NewRun(1, 1);
    Qor::GamePanel& game = *run;
    game.score = 98765;
    game.itemsCollected = 12;
    game.grazeCount = 34;
    game.pointItemValue = 15550;
    game.dreamGauge = 800;
    game.stage = 1;
    game.frame = 777;
    game.player->lives = -1;
    game.player->bombs = 0;
    game.AddEnemy(new TestEnemy("enemy", 10, 100, 100));
    game.inputRecord[0] = {1, 2, 3};
    // Written after the run was built, so 4321 can only reach hiScore if Continue() reads the file
    // again.
    writeBest(1, 1, 4321);

    game.Continue();
    // The values are copied when the array is built, so it has to come after Continue(). int64_t
    // lets flags, counters and sizes share one table; the enemy count needs its cast because
    // braces reject narrowing from an unsigned size.
    struct Field {
        const char* name;
        int64_t value, expected;
    } fields[] = {
        {"continued", game.continued, true},
        {"lives", game.player->lives, 2},
        {"bombs", game.player->bombs, 3},
        {"score", game.score, 0},
        {"itemsCollected", game.itemsCollected, 0},
        {"grazeCount", game.grazeCount, 0},
        {"pointItemValue", game.pointItemValue, 10000},
        {"hiScore (read again)", game.hiScore, 4321},
        {"dreamGauge", game.dreamGauge, 800},
        {"stage", game.stage, 1},
        {"frame", game.frame, 777},
        {"enemies", int64_t(game.enemies.size()), 1},
        {"scene kept", game.scene != nullptr, true},
    };
    for (const Field& f : fields)
        EXPECT_EQ(f.value, f.expected) << f.name;

    // Continuing drops the sections themselves, leaving a size of 0 rather than three empty ones.
    EXPECT_TRUE(game.GetRecordedInputs().empty());
    EXPECT_FALSE(game.inputRecord.size()) << "the record itself is emptied";
}

TEST_F(GamePanelTest, RecordedInputsOfARunNotContinuedAreHandedOverWhole) {
    Vesk::Ptr<Qor::GamePanel> run = NewRun(0, 0);
    run->inputRecord[1] = {5, 6};
    const Qor::InputRecord& record = run->GetRecordedInputs();
    ASSERT_EQ(record.size(), 3u);
    EXPECT_EQ(record[1], (Qor::InputSection{5, 6}));
}

TEST_F(GamePanelTest, TeardownDeletesInTheFixedOrderWithASuspendedScript) {
    TestStage::settings.finishAfter = 5;
    Vesk::Ptr<Qor::GamePanel> run = NewRun(0, 1);
    Qor::GamePanel& game = *run;
    // The frame is advanced by hand and the script resumed once, so it runs step 1 of 5 and
    // suspends again. Teardown then meets a script that is part way through.
    game.scene->frame += 1;
    game.scene->Resume();
    ASSERT_EQ(Log(), std::vector<std::string>{"stage 0 step 1"});
    ASSERT_NE(game.scene->scriptStackPointer, nullptr) << "suspended in its wait";
    Log().clear();

    // Layers are added from 7 down to 0 but expected to go from 0 up to 7, so the order must come
    // from the layer and not from insertion. The extra shot is never added to the panel; only
    // effect 5 can delete it, which is why its entry directly follows that effect's.
    for (int layer = 7; layer >= 0; --layer) {
        Qor::Shot* owned = layer == 5 ? new TestShot("shot owned by effect 5", 0, 0) : nullptr;
        game.AddEffect(new TestEffect("effect " + std::to_string(layer), layer, 0, 0, owned));
    }
    game.AddItem(new TestItem("item", 10, 10, 8));
    game.AddBomb(new TestBomb("bomb", 10, 10));
    game.AddPlayerShot(new TestPShot("player shot", 10, 10));
    game.AddEnemyShot(new TestShot("enemy shot", 10, 10));
    game.AddEnemy(new TestEnemy("enemy 1", 10, 10, 10));
    game.AddEnemy(new TestEnemy("enemy 2", 10, 10, 10));
    game.GetEnemyInfos();

    // Drops the last reference, so the panel's destructor runs here. The player goes first and the
    // scene last, and enemies go in the order they were added.
    run.Reset();
    EXPECT_EQ(Log(), (std::vector<std::string>{
                         "player", "enemy 1", "enemy 2", "enemy shot", "player shot", "bomb",
                         "item", "effect 0", "effect 1", "effect 2", "effect 3", "effect 4",
                         "effect 5", "shot owned by effect 5", "effect 6", "effect 7", "scene"}));
    EXPECT_EQ(Qor::currentGamePanel, nullptr);
}

// The newer run has already taken over currentGamePanel when the old one dies, so a destructor may
// clear the pointer only if it still refers to its own panel. Clearing it regardless would leave
// the retry without a current panel.
TEST_F(GamePanelTest, RetryBuildsTheNewRunBeforeTheOldOneGoes) {
    Vesk::Ptr<Qor::GamePanel> old = NewRun(0, 0);
    Vesk::Ptr<Qor::GamePanel> retry = NewRun(0, 0);
    old.Reset();
    EXPECT_EQ(Qor::currentGamePanel, retry.Get());
    retry.Reset();
    EXPECT_EQ(Qor::currentGamePanel, nullptr);
}

} // namespace
