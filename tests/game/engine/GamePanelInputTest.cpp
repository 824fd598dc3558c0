// The input word of a step: from the keys, pad buttons and stick in live play, recorded for the
// stage until a continue; read back from a replay file in playback.
#include <gtest/gtest.h>

#include <SDL.h>
#include <dinput.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "PlayTestSupport.h"
#include "framework/game/input/Joystick.h"
#include "framework/game/input/Keyboard.h"
#include "game/app/config/Config.h"
#include "game/app/saves/ReplayData.h"
#include "game/engine/StateHash.h"
#include "tests/framework/game/input/InputTesting.h"
#include "tests/game/app/ScreenTestSupport.h"

namespace {

using namespace PlayTesting;

class GamePanelInputTest : public RunTest {
protected:
    void TearDown() override {
        config = saved;
        ScreenTesting::ReleaseInput();
        RunTest::TearDown();
    }

    Qor::Config& config = Qor::Config::GetInstance();
    const Qor::Config saved = Qor::Config::GetInstance();
};

struct LiveCase {
    const char* name;
    std::vector<int> keys;
    std::vector<int> buttons;
    float stickX, stickY;
    int32_t threshold;
    Qor::InputWord word;
};

const float kStep = std::ldexp(1.0f, -15);

const LiveCase kLiveCases[] = {
    {"nothing", {}, {}, 0, 0, 300, 0},
    {"Z: shot", {DIK_Z}, {}, 0, 0, 300, Qor::kInputShot},
    {"Shift: slow", {DIK_LSHIFT}, {}, 0, 0, 300, Qor::kInputSlow},
    {"X: bomb", {DIK_X}, {}, 0, 0, 300, Qor::kInputBomb},
    {"Left", {DIK_LEFT}, {}, 0, 0, 300, Qor::kInputLeft},
    {"Up", {DIK_UP}, {}, 0, 0, 300, Qor::kInputUp},
    {"Right", {DIK_RIGHT}, {}, 0, 0, 300, Qor::kInputRight},
    {"Down", {DIK_DOWN}, {}, 0, 0, 300, Qor::kInputDown},
    {"Escape and Return add nothing", {DIK_ESCAPE, DIK_RETURN}, {}, 0, 0, 300, 0},
    {"every key",
     {DIK_Z, DIK_LSHIFT, DIK_X, DIK_LEFT, DIK_UP, DIK_RIGHT, DIK_DOWN},
     {},
     0,
     0,
     300,
     Qor::kInputMask},
    {"one button as shot and slow", {}, {5}, 0, 0, 300, Qor::kInputShot | Qor::kInputSlow},
    {"the bomb button", {}, {7}, 0, 0, 300, Qor::kInputBomb},
    {"a button of no role", {}, {9}, 0, 0, 300, 0},
    {"0.3 at 300 stays inside", {}, {}, 0.3f, 0, 300, 0},
    {"0.31 at 300: right", {}, {}, 0.31f, 0, 300, Qor::kInputRight},
    {"-0.31 at 300: left", {}, {}, -0.31f, 0, 300, Qor::kInputLeft},
    {"y 0.31 at 300: down", {}, {}, 0, 0.31f, 300, Qor::kInputDown},
    {"y -0.31 at 300: up", {}, {}, 0, -0.31f, 300, Qor::kInputUp},
    {"9830 steps at 300 stay inside", {}, {}, 9830 * kStep, 0, 300, 0},
    {"9831 steps at 300: right", {}, {}, 9831 * kStep, 0, 300, Qor::kInputRight},
    {"full deflection at 1000 stays inside", {}, {}, 1.0f, -1.0f, 1000, 0},
    {"one step at 0: right", {}, {}, kStep, 0, 0, Qor::kInputRight},
    {"Left with the stick right: both",
     {DIK_LEFT},
     {},
     0.9f,
     0,
     300,
     Qor::kInputLeft | Qor::kInputRight},
    {"Down with the stick up: both",
     {DIK_DOWN},
     {},
     0,
     -0.9f,
     300,
     Qor::kInputDown | Qor::kInputUp},
};

TEST_F(GamePanelInputTest, LiveWordsFromKeysButtonsAndStick) {
    config.shot = 5;
    config.slow = 5;
    config.bomb = 7;
    Vesk::Game::Joystick* pad = Vesk::Game::Joystick::GetInstance();
    for (const LiveCase& c : kLiveCases) {
        ScreenTesting::ReleaseInput();
        ScreenTesting::HoldKeys(c.keys);
        for (int button : c.buttons)
            pad->current[button] = 0x80;
        pad->x = c.stickX;
        pad->y = c.stickY;
        config.Threshold = c.threshold;
        const Qor::InputWord before = run->curInput;
        run->UpdateInput();
        EXPECT_EQ(run->curInput, c.word) << c.name;
        EXPECT_EQ(run->prevInput, before) << c.name;
    }
}

// The keyboard folds right Shift into the left one; the play screen reads only the left.
TEST_F(GamePanelInputTest, RightShiftThroughTheKeyboardGivesSlow) {
    InputTesting::SetFocus(true);
    Vesk::Game::Keyboard* keyboard = Vesk::Game::Keyboard::GetInstance();
    const HWND window = Vesk::Game::Frame::GetInstance()->window;
    PlatformTest::PostKeyPosition(window, SDL_SCANCODE_RSHIFT, true);
    InputTesting::PumpFrameMessages();
    keyboard->Update();
    run->UpdateInput();
    EXPECT_EQ(run->curInput, Qor::kInputSlow);
    PlatformTest::PostKeyPosition(window, SDL_SCANCODE_RSHIFT, false);
    InputTesting::PumpFrameMessages();
    keyboard->Update();
    run->UpdateInput();
    EXPECT_EQ(run->curInput, 0u);
}

TEST_F(GamePanelInputTest, WordsGoToTheStageSectionUntilAContinue) {
    run->stage = 1;
    ScreenTesting::HoldKeys({DIK_Z});
    run->UpdateInput();
    ScreenTesting::HoldKeys({DIK_LEFT, DIK_UP});
    run->UpdateInput();
    const Qor::InputRecord want = {{}, {Qor::kInputShot, Qor::kInputLeft | Qor::kInputUp}, {}};
    EXPECT_EQ(run->inputRecord, want);

    run->Continue();
    ScreenTesting::HoldKeys({DIK_X});
    run->UpdateInput();
    EXPECT_EQ(run->curInput, Qor::kInputBomb) << "the run is still played";
    EXPECT_EQ(run->inputRecord, want) << "but no longer recorded";
    EXPECT_TRUE(run->GetRecordedInputs().empty());
}

class GamePanelPlaybackTest : public PlayTest {
protected:
    void TearDown() override {
        std::filesystem::remove("rep_input.dat");
        PlayTest::TearDown();
    }

    // A replay of the record, through its file.
    Vesk::Ptr<Qor::GamePanel> playback(const Qor::InputRecord& record) {
        EXPECT_TRUE(Qor::SaveReplay(L"rep_input.dat", 0, 0, 1, L"input", 0, record));
        return Vesk::MakePtr<Qor::GamePanel>(Qor::OpenReplay(L"rep_input.dat"));
    }

    Qor::InputWord wordAt(Qor::GamePanel& game, int32_t stage, int32_t frame) {
        game.stage = stage;
        game.frame = frame;
        game.UpdateInput();
        return game.curInput;
    }
};

// A stage of 2535 steps, an empty one, and a third; then a file of two sections.
TEST_F(GamePanelPlaybackTest, WordsOfTheStageStepAndNothingPastThem) {
    Qor::InputRecord record(3);
    for (uint32_t k = 0; k < 2535; ++k)
        record[0].push_back(k % 128);
    record[0].back() = 0xFFFFFF95u;
    record[2] = {Qor::kInputDown, Qor::kInputUp};
    Vesk::Ptr<Qor::GamePanel> run = playback(record);
    Qor::GamePanel& game = *run;
    ASSERT_TRUE(game.replayData);
    EXPECT_FALSE(game.replayData->sectionsRead) << "read at the first step";

    ScreenTesting::HoldKeys({DIK_Z, DIK_LEFT, DIK_LSHIFT});
    EXPECT_EQ(wordAt(game, 0, 0), 0u) << "held keys play no part";
    EXPECT_TRUE(game.replayData->sectionsRead);
    EXPECT_EQ(wordAt(game, 0, 100), 100u);
    EXPECT_EQ(game.prevInput, 0u);
    EXPECT_EQ(wordAt(game, 0, 2534), 0x15u) << "the last word, its bits 0 to 6";
    EXPECT_EQ(wordAt(game, 0, 2535), 0u);
    EXPECT_EQ(wordAt(game, 1, 0), 0u) << "the empty section";
    EXPECT_EQ(wordAt(game, 2, 1), Qor::kInputUp);
    EXPECT_EQ(wordAt(game, 3, 0), 0u) << "a stage the file lacks";

    // Read once: what the record holds now is what plays.
    game.replayData->sections[0][7] = Qor::kInputBomb;
    EXPECT_EQ(wordAt(game, 0, 7), Qor::kInputBomb);
    for (const Qor::InputSection& section : game.inputRecord)
        EXPECT_TRUE(section.empty()) << "playback records nothing";

    Vesk::Ptr<Qor::GamePanel> shortRun = playback(Qor::InputRecord{{1, 2}, {3}});
    EXPECT_EQ(wordAt(*shortRun, 1, 0), 3u);
    EXPECT_EQ(wordAt(*shortRun, 2, 0), 0u) << "the third section of a two-section file";
}

// A live run of three stand-in stages recorded, filed and played back: the same state after
// every step. The stages spawn from the run's draws and from where the ship is; the keys come
// from a table of events and a xorshift, chosen from what the ship is doing.
namespace roundtrip {

constexpr int32_t kStageSteps[Qor::GamePanel::kStages] = {1200, 1000, 800};
constexpr int kGlobalPauseFrame = 350;

// A shot at (x, y) moving (vx, vy); with a radius it is a contact shot laid over the ship.
void shoot(Qor::GamePanel& game, float x, float y, float vx, float vy, bool regraze,
           float radius = 3.0f) {
    auto* shot = new TestShot("s", x, y, false, radius);
    shot->vx = vx;
    shot->vy = vy;
    shot->regraze = regraze;
    shot->offFieldRemoval = true;
    game.AddEnemyShot(shot);
}

// Planned: the barrier raised and broken, a death a bomb saves, a lost life (stage 0); a barrier
// of 1503 that runs out (stage 1). Every step: side shots at random columns; every 25th a pair
// passing beside the ship.
void script(TestStage& scene) {
    Qor::GamePanel& game = *scene.gamePanel;
    const Qor::Player& ship = *game.player;
    const int32_t f = scene.frame;
    if (f >= kStageSteps[scene.stage]) {
        scene.Finish();
        return;
    }
    if (scene.stage == 0 && f == 60) game.dreamGauge = 1500;
    if (scene.stage == 1 && f == 100) game.dreamGauge = 1503;
    if (scene.stage == 0 && (f == 200 || f == 500 || f == 800))
        shoot(game, ship.x, ship.y, 0, 0, false, 12.0f);
    if (f % 3 == 0) {
        const float column = game.NextUniform();
        const float speed = game.NextUniform();
        const float x = column < 0.5f ? 20.0f + column * 180.0f : 340.0f + column * 180.0f;
        shoot(game, x, -40.0f, 0.0f, 2.0f + 2.0f * speed, column < 0.25f);
    }
    if (f % 25 == 0) {
        shoot(game, ship.x + 14.0f, ship.y, 4.0f, -3.0f, f % 50 == 0);
        shoot(game, ship.x - 14.0f, ship.y, -4.0f, -3.0f, false);
    }
}

uint32_t xorshift(uint32_t& state) {
    state ^= state << 13;
    state ^= state >> 17;
    state ^= state << 5;
    return state;
}

// What one live run did, seen after each step.
struct Events {
    int pauses = 0;
    int livesLost = 0;
    int deathsSaved = 0;
    int barriersEnded = 0;
    int barriersBroken = 0;
    int grazes = 0;
    int gameOvers = 0;
    int32_t stageSteps[Qor::GamePanel::kStages] = {};
};

class Observer {
public:
    void operator()(Qor::GamePanel& game) {
        hashes.push_back(Qor::HashState(game));
        const Qor::Player& p = *game.player;
        if (game.stage < Qor::GamePanel::kStages)
            events.stageSteps[game.stage] = std::max(events.stageSteps[game.stage], game.frame);
        if (p.lives < lives) ++events.livesLost;
        if (deathTimer > 52 && p.deathTimer == 0) ++events.deathsSaved;
        if (barrierOn && !p.barrierOn)
            ++(p.invincibleTimer == 5 ? events.barriersEnded : events.barriersBroken);
        if (game.grazeCount > grazes) events.grazes += game.grazeCount - grazes;
        lives = p.lives;
        deathTimer = p.deathTimer;
        barrierOn = p.barrierOn;
        grazes = game.grazeCount;
    }

    std::vector<uint64_t> hashes;
    Events events;

private:
    int32_t lives = 2, deathTimer = 0, grazes = 0;
    bool barrierOn = false;
};

// The top screen's name, or "" for the play screen.
std::string topScreen() {
    auto* screen = dynamic_cast<TestScreen*>(Vesk::Game::Frame::GetInstance()->panels.back().Get());
    return screen ? screen->name : "";
}

// This frame's keys: a new heading every 8 frames, kept inside a box; the shot mostly held,
// slow now and then; a bomb now and then while nothing else runs, and 3 steps into the first
// death; Escape once.
std::vector<int> liveKeys(const Qor::GamePanel& game, uint32_t& random, int frameCount,
                          uint32_t& heading, bool& savedOnce) {
    const Qor::Player& p = *game.player;
    if (frameCount % 8 == 0) heading = xorshift(random);
    std::vector<int> keys;
    const uint32_t r = heading;
    if (r & 1 || p.x > 390) keys.push_back(DIK_LEFT);
    if ((r & 2 && p.x >= 150) || p.x < 150) keys.push_back(DIK_RIGHT);
    if (r & 4 || p.y > 540) keys.push_back(DIK_UP);
    if ((r & 8 && p.y >= 380) || p.y < 380) keys.push_back(DIK_DOWN);
    if ((r >> 4) % 4 != 0) keys.push_back(DIK_Z);
    if ((r >> 6) % 4 == 0) keys.push_back(DIK_LSHIFT);
    const bool quiet = p.deathTimer == 0 && !p.barrierOn && p.bombTimer == 0;
    if (quiet && xorshift(random) % 150 == 0) keys.push_back(DIK_X);
    if (!savedOnce && p.deathTimer == 57) {
        keys.push_back(DIK_X);
        savedOnce = true;
    }
    if (frameCount == kGlobalPauseFrame) keys.push_back(DIK_ESCAPE);
    return keys;
}

} // namespace roundtrip

class ReplayRoundTripTest : public PlayTest {
protected:
    void SetUp() override {
        PlayTest::SetUp();
        TestStage::settings.finishAfter = 100000;
        TestStage::settings.spawn = roundtrip::script;
    }
    void TearDown() override {
        std::filesystem::remove("rep_round.dat");
        std::filesystem::remove("rep_flip.dat");
        PlayTest::TearDown();
    }

    // Runs the play screen on the Frame until it ends, closing the pause and result screens as
    // they come; returns the hash of every step.
    roundtrip::Observer play(Vesk::Ptr<Qor::GamePanel> run, bool fastForward) {
        roundtrip::Observer observer;
        StepCallbacks().clear();
        StepCallbacks().push_back([&observer](Qor::GamePanel& game) { observer(game); });
        Vesk::Game::Frame* app = Vesk::Game::Frame::GetInstance();
        app->panels.clear();
        app->AddPanel(run);
        uint32_t random = 2463534242u, heading = 0;
        bool savedOnce = false;
        for (int frame = 0; frame < 20000; ++frame) {
            const std::string top = roundtrip::topScreen();
            if (top == "end roll" || top == "title") break;
            if (top == "pause") ++observer.events.pauses;
            if (top == "game over") ++observer.events.gameOvers;
            if (!top.empty()) app->panels.back()->closed = 1;
            std::vector<int> keys;
            if (!run->replay)
                keys = roundtrip::liveKeys(*run, random, frame, heading, savedOnce);
            else if (fastForward)
                keys = {DIK_X};
            RunFrame(keys);
        }
        StepCallbacks().clear();
        return observer;
    }
};

TEST_F(ReplayRoundTripTest, APlaybackRepeatsTheRunStepForStep) {
    const auto start = std::chrono::steady_clock::now();
    clockValue = 20261219;
    Vesk::Ptr<Qor::GamePanel> live = NewRun(1, 1);
    const roundtrip::Observer recorded = play(live, false);
    const roundtrip::Events& e = recorded.events;
    EXPECT_EQ(roundtrip::topScreen(), "end roll");
    EXPECT_EQ(e.pauses, 1);
    EXPECT_GE(e.livesLost, 1);
    EXPECT_GE(e.deathsSaved, 1);
    EXPECT_GE(e.barriersEnded, 1);
    EXPECT_GE(e.barriersBroken, 1);
    EXPECT_GT(e.grazes, 0);
    EXPECT_EQ(e.gameOvers, 0);
    const Qor::InputRecord& words = live->GetRecordedInputs();
    ASSERT_EQ(words.size(), 3u);
    for (size_t s = 0; s < 3; ++s) {
        EXPECT_EQ(e.stageSteps[s], roundtrip::kStageSteps[s]) << s;
        EXPECT_EQ(words[s].size(), size_t(roundtrip::kStageSteps[s])) << s;
    }
    ASSERT_TRUE(Qor::SaveReplay(L"rep_round.dat", live->difficulty, live->ship, live->seed,
                                L"round", 0, words));
    live.Reset();

    for (bool fastForward : {false, true}) {
        SCOPED_TRACE(fastForward ? "fast-forward" : "one step a frame");
        const roundtrip::Observer played =
            play(Vesk::MakePtr<Qor::GamePanel>(Qor::OpenReplay(L"rep_round.dat")), fastForward);
        EXPECT_EQ(roundtrip::topScreen(), "title");
        ASSERT_EQ(played.hashes.size(), recorded.hashes.size());
        for (size_t i = 0; i < played.hashes.size(); ++i)
            ASSERT_EQ(played.hashes[i], recorded.hashes[i]) << "step " << i;
    }

    // Bit 0 of stage 2's word 300, in the file: the last section ends the file.
    std::ifstream in("rep_round.dat", std::ios::binary);
    std::vector<char> bytes((std::istreambuf_iterator<char>(in)), {});
    const size_t word = bytes.size() - 4 * size_t(roundtrip::kStageSteps[2] - 300);
    bytes[word] ^= 1;
    std::ofstream("rep_flip.dat", std::ios::binary)
        .write(bytes.data(), std::streamsize(bytes.size()));
    const roundtrip::Observer flipped =
        play(Vesk::MakePtr<Qor::GamePanel>(Qor::OpenReplay(L"rep_flip.dat")), false);
    size_t first = 0;
    while (first < flipped.hashes.size() && first < recorded.hashes.size() &&
           flipped.hashes[first] == recorded.hashes[first])
        ++first;
    // Stage 2 begins after the steps of both earlier stages.
    const size_t flippedStep = size_t(roundtrip::kStageSteps[0] + roundtrip::kStageSteps[1]) + 300;
    EXPECT_EQ(first, flippedStep);
    const double seconds =
        std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    std::printf("round trip: %zu steps recorded, played back three times in %.1f s\n",
                recorded.hashes.size(), seconds);
}

} // namespace
