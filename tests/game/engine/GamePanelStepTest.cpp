// The simulation step: the order of one step over every list, the steps a frame runs, the change
// of stage and the end of the run, and a closed play screen.
#include <gtest/gtest.h>

#include <dinput.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <optional>
#include <unistd.h>

#include "PlayTestSupport.h"
#include "framework/game/Frame.h"
#include "framework/game/input/Joystick.h"
#include "game/app/config/Config.h"
#include "game/app/data/ArcInStream.h"
#include "game/app/saves/ReplayData.h"
#include "tests/game/app/ScreenTestSupport.h"
#include "tests/platform/PermissionBits.h"
#include "game/engine/PlayHooks.h"
#include "game/engine/StateHash.h"

namespace {

using namespace PlayTesting;
namespace fs = std::filesystem;

void log(const std::string& text) {
    Log().push_back(text);
}

Vesk::Game::Frame* app() {
    return Vesk::Game::Frame::GetInstance();
}

// The run pushed on the Frame, as the title screen leaves it.
Vesk::Ptr<Qor::GamePanel> pushed(Vesk::Ptr<Qor::GamePanel> run) {
    // Whatever an earlier case left would count as a screen over this run and keep it from
    // stepping. The caller's handle keeps the run alive when the Frame later drops it.
    app()->panels.clear();
    app()->AddPanel(run);
    return run;
}

// Names run from the bottom panel to the top one. The play screen is no TestScreen, so the cast
// gives null and it is left out; a closed screen is left out too, even while it is still on the
// Frame.
std::vector<std::string> screenNames() {
    std::vector<std::string> names;
    for (const Vesk::Ptr<Vesk::Game::Panel>& panel : app()->panels) {
        auto* screen = dynamic_cast<TestScreen*>(panel.Get());
        if (screen && !screen->closed) names.push_back(screen->name);
    }
    return names;
}

Vesk::Ptr<Qor::ReplayData> replayOf(uint32_t difficulty, uint32_t ship, uint32_t seed) {
    Qor::InputRecord record(3);
    EXPECT_TRUE(
        Qor::SaveReplay(L"rep_step.dat", int(difficulty), int(ship), seed, L"step", 0, record));
    Vesk::Ptr<Qor::ReplayData> data = Qor::OpenReplay(L"rep_step.dat");
    // The file goes before the first step, so playing the replay must not need its path again.
    fs::remove("rep_step.dat");
    return data;
}

class GamePanelStepTest : public PlayTest {};

// Objects of the order trace: each logs its updates and erases; the destructor logs the tag.
class TraceEnemy : public TestEnemy {
public:
    using TestEnemy::TestEnemy;
    void Update() override {
        Qor::Enemy::Update();
        // The count tells whether the game still holds the step's enemy records at this point: the
        // player sees 2 and the enemies 0.
        log(tag + " update, infos " + std::to_string(gamePanel->enemyInfos.Count()));
        if (onUpdate) onUpdate(*this);
        // The hook fires once. It is emptied after the call has returned, because a function
        // object must not be destroyed while it runs.
        onUpdate = nullptr;
    }
    void OnErase() override {
        log(tag + " erase");
        Qor::Enemy::OnErase();
    }
    std::function<void(TraceEnemy&)> onUpdate;
};

class TraceShot : public TestShot {
public:
    using TestShot::TestShot;
    // The line is written after the engine's own update, and an object that is added too late for
    // its list's turn leaves no update line at all.
    void Update() override {
        Qor::Shot::Update();
        log(tag + " update");
    }
    void OnErase() override { log(tag + " erase"); }
};

class TracePShot : public TestPShot {
public:
    using TestPShot::TestPShot;
    void Update() override {
        Qor::PShot::Update();
        log(tag + " update");
    }
    void OnErase() override { log(tag + " erase"); }
};

class TraceBomb : public TestBomb {
public:
    using TestBomb::TestBomb;
    void Update() override {
        Qor::Bomb::Update();
        log(tag + " update");
    }
};

class TraceItem : public TestItem {
public:
    using TestItem::TestItem;
    void Update() override {
        Qor::Item::Update();
        log(tag + " update");
    }
};

// The effect on layer 5 releases its shot in its update, as a delayed shot does.
class TraceEffect : public TestEffect {
public:
    using TestEffect::TestEffect;
    void Update() override {
        Qor::Effect::Update();
        log(tag + " update");
        if (!owned) return;
        // Effects update after enemy shots, so the released shot has no update of its own in this
        // step, yet it can already be hit by a bomb.
        gamePanel->AddEnemyShot(owned);
        // From here the enemy-shot list owns the shot; the pointer is emptied before the effect
        // erases itself, so the two never share it.
        owned = nullptr;
        Erase();
    }
};

// The scene after the trace's boss phase: logs the frame its script first sees.
struct NextScene : Qor::STGScene {
    void Run() noexcept override {
        log("next script, frame " + std::to_string(frame));
        Wait(100);
    }
    Qor::STGScene* CreateNext() override { return nullptr; }
};

Qor::STGScene* traceNext() {
    // Reads the boss through the current game panel, so the old phase must still be in place when
    // its successor is made.
    log("CreateNext, boss hp " + std::to_string(Qor::currentGamePanel->boss->hp));
    return new NextScene;
}

// Held by the trace's script past its step, as a script holding the records would.
Qor::GamePanel::EnemyInfoArray heldInfos;

// The trace's boss phase: logs the step's input word, erases E0, takes the enemy records and
// finishes.
void traceScript(TestBoss& phase) {
    log("script, input " + std::to_string(phase.gamePanel->curInput));
    // E0 was added first, so it is the front. Erasing flags it and leaves it in the list: it still
    // updates in this step and is deleted at its end.
    phase.gamePanel->enemies.front()->Erase();
    // Taken after the erase, and the array still counts E0, which gives 2 records.
    heldInfos = phase.gamePanel->GetEnemyInfos();
    // Finishing does not cut the step short: the boss still moves and takes P0's hit before the
    // next scene is made.
    phase.Finish();
}

// While it lives, started sounds go to the log as "sound <name>".
struct SoundsInLog {
    SoundsInLog() {
        Qor::soundWatcher = [](const wchar_t* file) { log("sound " + WideText::ToUtf8(file)); };
    }
    // Puts back the usual recorder rather than the watcher found at construction, so two of these
    // must not be nested.
    ~SoundsInLog() { Qor::soundWatcher = ScreenTesting::RecordSound; }
};

TEST_F(GamePanelStepTest, OneStepRunsEveryPartInItsOrder) {
    Vesk::Ptr<Qor::GamePanel> run = pushed(NewRun(0, 0));
    Qor::GamePanel& game = *run;
    // The installed hooks make the run's player a TestPlayer; the cast relies on that.
    auto* player = static_cast<TestPlayer*>(game.player);
    const float px = player->x;
    const float py = player->y;
    player->onUpdate = [](TestPlayer& p) {
        log("player, infos " + std::to_string(p.gamePanel->enemyInfos.Count()));
    };
    auto* boss = new TestBoss(100, 20.0f, 100, 100, traceScript, traceNext);
    UseScene(game, boss);

    // E0 lies on the ship and under P1; the script erases it first: it never touches either.
    game.AddEnemy(new TraceEnemy("E0", 5, px, py, 100.0f));
    auto* e1 = new TraceEnemy("E1", 1, 200, 100);
    // Both objects arrive while the enemies are being updated. E2 joins the list being walked and
    // updates in the same pass; S9 waits for the shots' turn, which comes later in the step.
    e1->onUpdate = [](TraceEnemy& e) {
        e.gamePanel->AddEnemy(new TraceEnemy("E2", 5, 300, 50));
        e.gamePanel->AddEnemyShot(new TraceShot("S9", 500, 50));
    };
    game.AddEnemy(e1);
    game.AddPlayerShot(new TracePShot("P0", 100, 100));
    // Lies on E1, whose single hit point it takes, while P0 lies on the boss and brings it from
    // 100 to 99.
    game.AddPlayerShot(new TracePShot("P1", 200, 100, 1, 5.0f));
    // Covers the place where X5 releases S10, so the bomb has a shot to erase that did not exist
    // when the step began.
    game.AddBomb(new TraceBomb("B0", 400, 100, 0, 10.0f));
    game.AddEnemyShot(new TraceShot("S8", px + 10, py)); // grazed, not touching the body
    game.AddItem(new TraceItem("I0", px, py, 0, 8.0f));
    for (int layer = 0; layer < Qor::kEffectLayers; ++layer) {
        Qor::Shot* s10 = layer == 5 ? new TraceShot("S10", 400, 100) : nullptr;
        const float x = layer == 5 ? 400.0f : 0.0f;
        game.AddEffect(new TraceEffect("X" + std::to_string(layer), layer, x, 100, s10));
    }
    // Enough for the barrier to rise within this step; it is still up at the end only if nothing
    // touched the ship.
    game.dreamGauge = 1500;
    // Drops what the setup logged, so the trace below holds this one step.
    Log().clear();
    SoundsInLog sounds;

    ScreenTesting::HoldKeys({DIK_Z});
    run->Update();
    // An erase line marks the moment an object is flagged; a bare tag is its destructor, run in
    // one deletion pass after the collisions. That pass goes list by list: enemy shots, enemies,
    // player shots, items, effects. The finished scene is replaced last, which lets everything
    // before it still use the boss.
    EXPECT_EQ(Log(), (std::vector<std::string>{
                         "script, input 1",
                         "E0 erase",
                         "player, infos 2",
                         "E0 update, infos 0",
                         "E1 update, infos 0",
                         "E2 update, infos 0",
                         "boss move",
                         "P0 update",
                         "P1 update",
                         "B0 update",
                         "S8 update",
                         "S9 update",
                         "I0 update",
                         "X0 update",
                         "X1 update",
                         "X2 update",
                         "X3 update",
                         "X4 update",
                         "X5 update",
                         "X6 update",
                         "X7 update",
                         "sound sound/barriar.wav",
                         "sound sound/graze.wav",
                         "sound sound/item.wav",
                         "P0 erase",
                         "E1 erase",
                         "P1 erase",
                         "S10 erase",
                         "S10",
                         "E0",
                         "E1",
                         "P0",
                         "P1",
                         "I0",
                         "X5",
                         "CreateNext, boss hp 99",
                         "boss",
                     }));
    // The game dropped its own array before the enemies updated, but the script's handle keeps
    // both records readable.
    EXPECT_EQ(heldInfos.Count(), 2u);
    // A global would otherwise hold the records beyond the life of the run.
    heldInfos = Qor::GamePanel::EnemyInfoArray();
    EXPECT_TRUE(player->barrierOn) << "the erased E0 never touched the ship";
    EXPECT_EQ(player->deathTimer, 0);
    EXPECT_EQ(game.grazeCount, 1);
    ASSERT_EQ(game.items.size(), 3u) << "the graze's, the boss's and the bombed shot's";
    EXPECT_EQ(game.items.front()->kind, 6);
    EXPECT_EQ((*std::next(game.items.begin()))->kind, 4) << "100 to 99 crosses 100";
    EXPECT_EQ(game.items.back()->kind, 7);
    EXPECT_EQ(game.items.back()->x, 400.0f);
    // S8 and S9 remain; S10 was released and erased within the step.
    EXPECT_EQ(game.enemyShots.size(), 2u);
    EXPECT_EQ(game.boss, nullptr) << "the next scene is no boss phase";

    Log().clear();
    run->Update();
    // The new scene was made at the end of the last step but runs its script for the first time in
    // this one, with the frame count started over.
    EXPECT_EQ(Log().front(), "next script, frame 1");
}

} // namespace

namespace {

// One frame to set up and, in steps and screens, what it must lead to. A key listed in both key
// sets is held; one listed in keys alone is newly pressed. finishedBefore marks the scene finished
// before the frame, covered lays another screen on top and closed closes the play screen itself.
struct FrameCase {
    const char* name;
    bool replay;
    std::vector<int> previousKeys, keys;
    int padButton; // held this frame, up the last; -1 none
    int finishAfter;
    bool finishedBefore, covered, closed;
    int steps;
    std::vector<std::string> screens;
};

TEST_F(GamePanelStepTest, FrameRunsOneStepFourWhenAReplayIsFastForwardedOrNone) {
    const Qor::Config& config = Qor::Config::GetInstance();
    // The pad buttons come from the configuration in force, so the cases follow it whatever its
    // numbers are.
    const int bomb = config.bomb;
    const int pause = config.pause;
    const FrameCase cases[] = {
        {"live", false, {}, {}, -1, 100, false, false, false, 1, {}},
        {"live, X held", false, {DIK_X}, {DIK_X}, -1, 100, false, false, false, 1, {}},
        {"replay", true, {}, {}, -1, 100, false, false, false, 1, {}},
        {"replay, X", true, {}, {DIK_X}, -1, 100, false, false, false, 4, {}},
        {"replay, pad bomb", true, {}, {}, bomb, 100, false, false, false, 4, {}},
        {"replay, X, the second step clears the stage",
         true,
         {},
         {DIK_X},
         -1,
         1,
         false,
         false,
         false,
         2,
         {"result"}},
        {"replay, X, the first step changes the stage",
         true,
         {},
         {DIK_X},
         -1,
         100,
         true,
         false,
         false,
         4,
         {}},
        {"replay, Escape and X pressed",
         true,
         {},
         {DIK_ESCAPE, DIK_X},
         -1,
         100,
         false,
         false,
         false,
         0,
         {"pause"}},
        {"live, Escape held",
         false,
         {DIK_ESCAPE},
         {DIK_ESCAPE},
         -1,
         100,
         false,
         false,
         false,
         1,
         {}},
        {"live, pad pause pressed", false, {}, {}, pause, 100, false, false, false, 0, {"pause"}},
        {"covered", false, {}, {}, -1, 100, false, true, false, 0, {"above"}},
        {"closed", false, {}, {}, -1, 100, false, false, true, 0, {}},
    };
    for (const FrameCase& c : cases) {
        SCOPED_TRACE(c.name);
        InstallHooks();
        // A value of 0 finishes the stage in its first step and 1 in its second. With 1 and X
        // held, the result screen therefore comes up in step two and the other two steps of the
        // frame are dropped.
        TestStage::settings.finishAfter = c.finishAfter;
        int steps = 0;
        StepCallbacks().push_back([&steps](Qor::GamePanel&) { ++steps; });
        Vesk::Ptr<Qor::GamePanel> run =
            pushed(c.replay ? Vesk::MakePtr<Qor::GamePanel>(replayOf(0, 0, 7)) : NewRun(0, 0));
        if (c.covered) app()->AddPanel(Vesk::MakePtr<TestScreen>("above"));
        run->closed = c.closed;
        // A scene finished beforehand is replaced within the first step, and unlike the result
        // screen this does not end the frame: all four steps run.
        run->scene->finished = c.finishedBefore;
        ScreenTesting::ReleaseInput();
        // The second call turns the keys of the first into those of the last frame. Escape in both
        // is held and does not pause; in the second alone it is a press and does.
        ScreenTesting::HoldKeys(c.previousKeys);
        ScreenTesting::HoldKeys(c.keys);
        // Set after the release, so the button was up in the last frame and counts as pressed.
        if (c.padButton >= 0) Vesk::Game::Joystick::GetInstance()->current[c.padButton] = 0x80;

        run->Update();
        EXPECT_EQ(steps, c.steps);
        EXPECT_EQ(screenNames(), c.screens);
        // Clearing a stage only brings up the result screen; the stage number moves on in the step
        // that finds the scene already finished.
        EXPECT_EQ(run->stage, c.finishedBefore ? 1 : 0);
        app()->panels.clear();
    }
    // Held keys would otherwise carry over into the next test.
    ScreenTesting::ReleaseInput();
}

} // namespace

namespace {

// The counters as the new stage's script sees them in its first step, which shows that they are
// reset before the script runs and not merely by the end of the step.
struct StageStart {
    int32_t frame, grazeCount, itemsCollected, pointItemValue, stage;
};
StageStart seenAtStageStart;

TEST_F(GamePanelStepTest, NewStageStartsFromFrameOneWithItsCountersReset) {
    TestStage::settings.finishAfter = 100;
    Vesk::Ptr<Qor::GamePanel> run = pushed(NewRun(0, 0));
    // Each value differs from its starting one, so a missed reset shows. The score is set as well
    // because it must survive the change.
    run->frame = 700;
    run->grazeCount = 5;
    run->itemsCollected = 3;
    run->pointItemValue = 12340;
    run->score = 777;
    run->scene->finished = true;
    TestStage::settings.spawn = [](TestStage& stage) {
        const Qor::GamePanel& game = *stage.gamePanel;
        seenAtStageStart = {game.frame, game.grazeCount, game.itemsCollected, game.pointItemValue,
                            stage.stage};
    };
    Log().clear();
    run->Update();
    EXPECT_EQ(Log(), (std::vector<std::string>{"scene", "stage 1 step 1"}));
    EXPECT_EQ(seenAtStageStart.frame, 1);
    EXPECT_EQ(seenAtStageStart.grazeCount, 0);
    // Along with the other counters, the point-item value falls back from 12340 to 10000.
    EXPECT_EQ(seenAtStageStart.itemsCollected, 0);
    EXPECT_EQ(seenAtStageStart.pointItemValue, 10000);
    EXPECT_EQ(seenAtStageStart.stage, 1);
    EXPECT_EQ(run->stage, 1);
    EXPECT_EQ(run->score, 777);
    // The new scene must point back to its run before its script can use it.
    EXPECT_EQ(run->scene->gamePanel, run.Get());
}

const fs::path kFolder(u8"シナリオ");

// The state of the scenario folder before the run ends: empty, both texts present, a folder in the
// place of one text, no folder, or a folder without write permission.
enum class Texts { None, Present, BadEndFolder, NoFolder, ReadOnly };

struct EndCase {
    const char* name;
    bool replay, continued;
    Texts texts;
    std::vector<std::string> screens;
    // "member": the archive's bytes; "old": the file that was there; "": none.
    const char* badEnd;
    const char* goodEnd;
};

std::string member(const wchar_t* name) {
    Qor::ArcInStream in(name);
    std::string bytes(in.GetSize(), '\0');
    in.Read(bytes.data(), uint32_t(bytes.size()));
    return bytes;
}

// A missing file and a folder of that name both give an empty string, which the cases use for
// "none".
std::string contentOf(const fs::path& path) {
    if (!fs::is_regular_file(path)) return "";
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
}

void prepare(Texts texts) {
    // Every case starts without the folder, so no text of an earlier one can pass for a new one.
    fs::remove_all(kFolder);
    if (texts == Texts::NoFolder) return;
    fs::create_directory(kFolder);
    if (texts == Texts::Present) {
        std::ofstream(kFolder / "BADEND.txt") << "old";
        std::ofstream(kFolder / "GOODEND.txt") << "old";
    }
    // Blocks this one text; the other must still be written.
    if (texts == Texts::BadEndFolder) fs::create_directory(kFolder / "BADEND.txt");
    if (texts == Texts::ReadOnly)
        fs::permissions(kFolder, fs::perms::owner_read | fs::perms::owner_exec);
}

TEST_F(GamePanelStepTest, RunEndsWithTheStaffRollAndTheEndingTextsOrTheTitle) {
    const std::string bad = member(L"text/BADEND.txt");
    const std::string good = member(L"text/GOODEND.txt");
    // An empty member would look the same as a missing file, and the cases could not tell written
    // from not written.
    ASSERT_FALSE(bad.empty());
    ASSERT_FALSE(good.empty());
    const EndCase cases[] = {
        {"live", false, false, Texts::None, {"end roll"}, "member", "member"},
        {"live, continued", false, true, Texts::None, {"end roll"}, "member", ""},
        {"live, texts there", false, false, Texts::Present, {"end roll"}, "old", "old"},
        {"live, a folder named BADEND.txt",
         false,
         false,
         Texts::BadEndFolder,
         {"end roll"},
         "",
         "member"},
        {"live, no scenario folder", false, false, Texts::NoFolder, {"end roll"}, "", ""},
        {"live, read-only scenario folder", false, false, Texts::ReadOnly, {"end roll"}, "", ""},
        {"replay", true, false, Texts::None, {"title"}, "", ""},
    };
    for (const EndCase& c : cases) {
        SCOPED_TRACE(c.name);
        prepare(c.texts);
        InstallHooks();
        Vesk::Ptr<Qor::GamePanel> run =
            pushed(c.replay ? Vesk::MakePtr<Qor::GamePanel>(replayOf(0, 0, 7)) : NewRun(0, 0));
        run->continued = c.continued;
        // Stage 2 is the last, so the finished scene takes the run to stage 3, which has no scene.
        run->stage = 2;
        run->scene->finished = true;
        int steps = 0;
        StepCallbacks().push_back([&steps](Qor::GamePanel&) { ++steps; });

        {
            std::optional<TestSupport::PermissionBitsBind> bind;
            // In force for the update alone and only in the read-only case; the block ends before
            // the results are read and the permissions are given back.
            if (c.texts == Texts::ReadOnly) bind.emplace();
            run->Update();
        }
        EXPECT_EQ(steps, 1);
        EXPECT_EQ(run->stage, 3);
        EXPECT_EQ(run->scene, nullptr);
        EXPECT_EQ(run->boss, nullptr);
        EXPECT_EQ(screenNames(), c.screens);
        // A replay closes the play screen on its way to the title; a live run stays open beneath
        // the staff roll.
        EXPECT_EQ(bool(run->closed), c.replay);
        auto expected = [&](const char* which, const std::string& text) {
            // "member" stands for the archive's bytes; any other value is itself the expected
            // content.
            return std::string(which) == "member" ? text : which;
        };
        EXPECT_EQ(contentOf(kFolder / "BADEND.txt"), expected(c.badEnd, bad));
        EXPECT_EQ(contentOf(kFolder / "GOODEND.txt"), expected(c.goodEnd, good));
        // No temporary file may stay behind, whether the text was written, already there or
        // impossible to write.
        EXPECT_FALSE(fs::exists(kFolder / "BADEND.txt.tmp"));
        EXPECT_FALSE(fs::exists(kFolder / "GOODEND.txt.tmp"));
        // Gives write access back for the next case and the final removal.
        if (c.texts == Texts::ReadOnly) fs::permissions(kFolder, fs::perms::owner_all);
        app()->panels.clear();
    }
    fs::remove_all(kFolder);
}

// A run that ended while nothing was pushed over it returns to the title at its next update.
TEST_F(GamePanelStepTest, RunEndedWithoutAStaffRollReturnsToTheTitle) {
    // Without a maker no screen is pushed when the run ends, which leaves the play screen on top
    // with no scene to step.
    Qor::playHooks.makeEndRoll = nullptr;
    Vesk::Ptr<Qor::GamePanel> run = pushed(NewRun(0, 0));
    run->stage = 2;
    run->scene->finished = true;
    run->Update();
    EXPECT_TRUE(screenNames().empty());
    // The first update only ended the run; this one finds no scene and goes to the title.
    run->Update();
    EXPECT_EQ(screenNames(), std::vector<std::string>{"title"});
    EXPECT_TRUE(run->closed);
    fs::remove_all(kFolder);
}

// The ship ends a replay in the player update of a step that would clear the stage: nothing is
// pushed over the title and the frame's other steps are dropped. In live play the game-over
// screen comes over the play screen and the step goes on.
TEST_F(GamePanelStepTest, ClosedPlayScreenStopsAtOnceAndPushesNothing) {
    for (const bool replay : {true, false}) {
        SCOPED_TRACE(replay ? "replay" : "live");
        InstallHooks();
        TestStage::settings.finishAfter = 0; // finishes in its first step
        Vesk::Ptr<Qor::GamePanel> run =
            pushed(replay ? Vesk::MakePtr<Qor::GamePanel>(replayOf(0, 0, 7)) : NewRun(0, 0));
        auto* player = static_cast<TestPlayer*>(run->player);
        // Stands in for a ship that loses its last life, in the middle of the step and before the
        // stage's finish is acted on.
        player->onUpdate = [replay](TestPlayer& p) {
            Vesk::Game::Frame* frame = app();
            if (replay) {
                // This closes the play screen while its own update is still running; the test's
                // handle keeps it alive.
                frame->CloseAllPanels();
                frame->AddPanel(Qor::playHooks.makeTitle());
            } else {
                frame->AddPanel(Qor::playHooks.makeGameOver(*p.gamePanel));
            }
        };
        run->AddEnemyShot(new TestShot("shot", 100, 100));
        // Flagged without being erased, the shot waits for the deletion pass, so the size of the
        // list afterwards tells whether that pass ran.
        run->enemyShots.front()->alive = false;
        int steps = 0;
        StepCallbacks().push_back([&steps](Qor::GamePanel&) { ++steps; });
        // X would give the replay four steps a frame, so a count of one shows that the rest were
        // dropped.
        ScreenTesting::HoldKeys({DIK_X});

        run->Update();
        EXPECT_EQ(steps, 1);
        if (replay) {
            EXPECT_EQ(screenNames(), std::vector<std::string>{"title"});
            EXPECT_EQ(run->enemyShots.size(), 1u) << "no deletion pass ran";
        } else {
            // The step went on to its end: the stage clear put its screen over the game-over one.
            EXPECT_EQ(screenNames(), (std::vector<std::string>{"game over", "result"}));
            EXPECT_TRUE(run->enemyShots.empty());
        }
        app()->panels.clear();
    }
    ScreenTesting::ReleaseInput();
}

} // namespace

namespace {

// Stand-in stages that draw, send regraze shots at a ship that moves, kill an enemy, and hand
// over to a boss phase that dies in three steps, its closing scene and the stage clear.
void busyStep(TestStage& stage) {
    Qor::GamePanel& game = *stage.gamePanel;
    // The value is not used; the draw moves the generator on, so a step too many or too few shows
    // in the state.
    game.NextUniform();
    // Placed relative to the ship, so any difference in the ship's path spreads to the shots and
    // into the hashes.
    auto* shot = new TestShot("laser", game.player->x + 15.0f, game.player->y - 10.0f, true);
    shot->regraze = true;
    game.AddEnemyShot(shot);
    game.AddEnemy(new TestEnemy("enemy", 5, 200.0f, 100.0f));
    // Its 10 points of damage exceed the enemy's 5 hit points at the same place.
    game.AddPlayerShot(new TestPShot("shot", 200.0f, 100.0f, 10, 5.0f));
}

void shootBoss(TestBoss& boss) {
    // The loop has no end of its own: the phase stops when the boss dies. At 10 damage a step, 30
    // hit points last three steps.
    for (;;) {
        boss.gamePanel->AddPlayerShot(new TestPShot("boss shot", boss.x, boss.y, 10, 5.0f));
        boss.Yield();
    }
}

Qor::STGScene* closing() {
    return new TestClosing;
}

Qor::STGScene* bossPhase() {
    return new TestBoss(30, 10.0f, 270.0f, 100.0f, shootBoss, closing);
}

// hashes and logs run in parallel, one entry a step; stepsPerFrame has one entry a frame, 0 for a
// frame without steps.
struct Recorded {
    std::vector<uint64_t> hashes;
    std::vector<std::string> logs;
    std::vector<int> stepsPerFrame;
    int32_t stages = 0;
};

// The replay for frames frames, X held or not, the result screen closed as soon as it is up.
Recorded playBack(bool fastForward, int frames) {
    InstallHooks();
    TestStage::settings.finishAfter = 9;
    TestStage::settings.spawn = busyStep;
    TestStage::settings.next = bossPhase;
    Recorded recorded;
    StepCallbacks().push_back([&recorded](Qor::GamePanel& game) {
        std::string log;
        // The text form of the state is kept beside the hash, so that a mismatch can be named and
        // not just detected.
        recorded.hashes.push_back(Qor::HashState(game, &log));
        recorded.logs.push_back(log);
    });
    Vesk::Ptr<Qor::GamePanel> run = pushed(Vesk::MakePtr<Qor::GamePanel>(replayOf(1, 0, 99)));
    static_cast<TestPlayer*>(run->player)->onUpdate = [](TestPlayer& p) {
        // The heading follows the step counter, ten steps right and ten left, and not the frames
        // shown; otherwise four steps a frame would steer the ship differently from one.
        p.vx = p.gamePanel->frame % 20 < 10 ? 3.0f : -3.0f;
    };
    // The frame limit also ends the loop once the title is up, since that screen stays on the
    // Frame and no more steps come.
    for (int i = 0; i < frames && !app()->panels.empty(); ++i) {
        auto* top = dynamic_cast<TestScreen*>(app()->panels.back().Get());
        // Flagged before the frame runs; while the result screen is open the play screen is
        // covered and takes no step.
        if (top && top->name == "result") top->closed = 1;
        const size_t before = recorded.hashes.size();
        RunFrame(fastForward ? std::vector<int>{DIK_X} : std::vector<int>{});
        recorded.stepsPerFrame.push_back(int(recorded.hashes.size() - before));
    }
    recorded.stages = run->stage;
    app()->panels.clear();
    ScreenTesting::ReleaseInput();
    return recorded;
}

TEST_F(GamePanelStepTest, FastForwardedReplayGoesThroughTheSameStates) {
    const Recorded fast = playBack(true, 20);
    ASSERT_GE(fast.stepsPerFrame.size(), 3u);
    EXPECT_EQ(fast.stepsPerFrame[0], 4);
    EXPECT_EQ(fast.stepsPerFrame[1], 4);
    // 4 + 4 + 2 = 10: the stage finishes in its tenth step, and the start of the boss phase ends
    // the frame early.
    EXPECT_EQ(fast.stepsPerFrame[2], 2) << "the boss phase starts at step 10";
    EXPECT_EQ(fast.stages, 3) << "three stages through their boss, closing scene and clear";

    // At one step a frame the same run needs more frames, hence 200 in place of 20; the stage
    // count shows that both got to the end.
    const Recorded plain = playBack(false, 200);
    EXPECT_EQ(plain.stages, 3);
    // Equal lengths are required first, because the loop indexes both recordings with one counter.
    ASSERT_EQ(plain.hashes.size(), fast.hashes.size()) << "the replay ends at the same step";
    for (size_t i = 0; i < fast.hashes.size(); ++i)
        ASSERT_EQ(fast.hashes[i], plain.hashes[i])
            << "step " << i + 1 << ": " << FirstDifference(plain.logs[i], fast.logs[i]);
}

} // namespace
