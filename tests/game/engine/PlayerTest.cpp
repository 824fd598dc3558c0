// The ship's base step (motion, options, the death sequence, bombs, the barrier, the end of the
// run), its drawing, and the three effects it makes.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <string>
#include <vector>

#include <dinput.h>

#include "PlayTestSupport.h"
#include "framework/game/Frame.h"
#include "framework/game/graphics/Graphics.h"
#include "framework/game/graphics/Graphics2D.h"
#include "framework/game/image/AnimationImage.h"
#include "framework/game/image/DivImage.h"
#include "game/app/saves/ReplayData.h"
#include "tests/framework/game/graphics/RecordingImage.h"
#include "tests/game/app/ScreenTestSupport.h"

namespace {

using namespace PlayTesting;
using GraphicsTesting::RecordingImage;
using Qor::InputWord;

constexpr InputWord kLeft = Qor::kInputLeft, kRight = Qor::kInputRight, kUp = Qor::kInputUp,
                    kDown = Qor::kInputDown, kSlow = Qor::kInputSlow, kBomb = Qor::kInputBomb;

int count(const std::vector<std::string>& names, const std::string& name) {
    int n = 0;
    for (const std::string& entry : names)
        n += entry == name;
    return n;
}

// The screens on the Frame that are still open, by name.
std::vector<std::string> openScreens() {
    std::vector<std::string> names;
    for (const Vesk::Ptr<Vesk::Game::Panel>& panel : Vesk::Game::Frame::GetInstance()->panels) {
        // Panels of other types fail the cast and are skipped, as are closed screens, so the
        // result can be compared with the exact list of screens a test expects.
        auto* screen = dynamic_cast<TestScreen*>(panel.Get());
        if (screen && !screen->closed) names.push_back(screen->name);
    }
    return names;
}

// Drives the ship one step at a time by calling its Update directly, so a test sees the ship's own
// work without the rest of a frame. Both run and ship have to name the same run: step() writes the
// input to one and updates the other.
class PlayerTest : public RunTest {
protected:
    void SetUp() override {
        RunTest::SetUp();
        ship = static_cast<TestPlayer*>(run->player);
    }

    // One base step with the word held, as the play screen hands it over.
    void step(InputWord word = 0) {
        // The old word moves to prevInput before the new one is stored. Swapped, both words would
        // be equal and a fresh press would look like a held button.
        run->prevInput = run->curInput;
        run->curInput = word;
        ship->Update();
    }
    // A new run for the next case of a table.
    void restart() {
        // Builds the run anew, so ship afterwards points to another object. Pointers taken from
        // the old run before this call must not be used after it.
        TearDown();
        SetUp();
    }
    void place(float x, float y) {
        // Velocity is cleared along with the position, so a case that follows another on the same
        // ship does not start out already moving or leaning.
        ship->x = x;
        ship->y = y;
        ship->vx = 0.0f;
        ship->vy = 0.0f;
    }

    // Belongs to run and is not deleted here. A test that puts another run in place has to set it
    // again.
    TestPlayer* ship = nullptr;
};

TEST_F(PlayerTest, ConstructionCutsTheSheetAndAddsTheAura) {
    // One expected animation: the x and y of its four cells in the sheet, and how long the last
    // cell lasts. The image is held by reference, so the ship must outlive the table.
    struct Animation {
        const char* name;
        const Vesk::Ptr<Vesk::Game::Image>& image;
        uint32_t cells[4][2];
        uint32_t last;
    };
    // The idle cells run down the diagonal of the sheet, the left lean down its first column and
    // the right lean along its first row. Each cell is 64 by 64, so the fourth starts at 192.
    const Animation animations[] = {
        {"idle", ship->idleImage, {{0, 0}, {64, 64}, {128, 128}, {192, 192}}, 6},
        {"left", ship->leftImage, {{0, 0}, {0, 64}, {0, 128}, {0, 192}}, 2147483647},
        {"right", ship->rightImage, {{0, 0}, {64, 0}, {128, 0}, {192, 0}}, 2147483647},
    };
    for (const Animation& a : animations) {
        auto* animation = dynamic_cast<Vesk::Game::AnimationImage*>(a.image.Get());
        ASSERT_TRUE(animation) << a.name;
        ASSERT_EQ(animation->frames.Count(), 4u) << a.name;
        for (uint32_t i = 0; i < 4; ++i) {
            auto* cell = dynamic_cast<Vesk::Game::DivImage*>(animation->frames[i].image.Get());
            ASSERT_TRUE(cell) << a.name << " " << i;
            EXPECT_EQ(cell->x, a.cells[i][0]) << a.name << " " << i;
            EXPECT_EQ(cell->y, a.cells[i][1]) << a.name << " " << i;
            EXPECT_EQ(cell->width, 64u);
            EXPECT_EQ(cell->height, 64u);
            // Idle shows each of its cells for 6 ticks. A lean gives its first three cells 5 ticks
            // and the last one 2147483647, the largest int32, so in practice it stops there and
            // holds the full lean.
            EXPECT_EQ(animation->frames[i].duration, i < 3 ? (a.last == 6 ? 6u : 5u) : a.last)
                << a.name << " " << i;
        }
    }
    // The aura must be the sole effect in layer 2 of a new run, because the aura test further down
    // takes the front of that layer without checking its type.
    ASSERT_EQ(run->effectLayers[2].size(), 1u);
    auto* aura = dynamic_cast<Qor::SlowEffect*>(run->effectLayers[2].front());
    ASSERT_TRUE(aura);
    EXPECT_EQ(aura->owner, ship);
    EXPECT_EQ(aura->level, 0);
}

struct MotionCase {
    const char* name;
    InputWord word;
    float vx, vy;
};

TEST_F(PlayerTest, DirectionFlagsGiveTheVelocity) {
    // Full speed is 5 a step and slow speed 2. On a diagonal each axis is multiplied by 0.7071,
    // giving about 3.5355 or 1.4142. Opposite arrows cancel before that factor is chosen, which is
    // why left, right and up together still give a full 5 upwards.
    const MotionCase cases[] = {
        {"nothing", 0, 0, 0},
        {"left", kLeft, -5, 0},
        {"right, slow", kRight | kSlow, 2, 0},
        {"up", kUp, 0, -5},
        {"down, slow", kDown | kSlow, 0, 2},
        {"left and up", kLeft | kUp, -3.5354998f, -3.5354998f},
        {"right and down", kRight | kDown, 3.5354998f, 3.5354998f},
        {"left and down, slow", kLeft | kDown | kSlow, -1.4142f, 1.4142f},
        {"right and up, slow", kRight | kUp | kSlow, 1.4142f, -1.4142f},
        {"left and right cancel", kLeft | kRight, 0, 0},
        {"up and down cancel", kUp | kDown, 0, 0},
        {"left and right, with up", kLeft | kRight | kUp, 0, -5},
        {"up and down, with right", kUp | kDown | kRight, 5, 0},
        {"all four", kLeft | kRight | kUp | kDown, 0, 0},
    };
    // The cases share one ship without a restart, since each sets its own place and word. From
    // (270, 400) a single step cannot reach the edge of the field, so the position has to change
    // by exactly the velocity.
    for (const MotionCase& c : cases) {
        place(270, 400);
        step(c.word);
        EXPECT_EQ(ship->vx, c.vx) << c.name;
        EXPECT_EQ(ship->vy, c.vy) << c.name;
        EXPECT_EQ(ship->x, 270.0f + c.vx) << c.name;
        EXPECT_EQ(ship->y, 400.0f + c.vy) << c.name;
        EXPECT_EQ(ship->slowMode, (c.word & kSlow) != 0) << c.name;
    }
}

// A lean starts from its first cell when the ship turns to it, not while it keeps going.
TEST_F(PlayerTest, LeansRestartWhenTheShipTurns) {
    auto* idle = dynamic_cast<Vesk::Game::AnimationImage*>(ship->idleImage.Get());
    auto* left = dynamic_cast<Vesk::Game::AnimationImage*>(ship->leftImage.Get());
    auto* right = dynamic_cast<Vesk::Game::AnimationImage*>(ship->rightImage.Get());
    // Cell 2 with tick 3 serves as a mark: a restart puts both back to 0, while an image left
    // alone keeps them. This works because the ship's step does not advance the animations itself.
    auto set = [](Vesk::Game::AnimationImage* a) { a->current = 2, a->tick = 3; };
    set(idle), set(left), set(right);
    step(kLeft);
    EXPECT_EQ(left->current, 0u) << "from standing";
    EXPECT_EQ(left->tick, 0u);
    // Turning left restarts the left lean alone; the right one still has its mark.
    EXPECT_EQ(right->current, 2u);
    set(left);
    step(kLeft);
    EXPECT_EQ(left->current, 2u) << "still going left";
    step(kRight);
    EXPECT_EQ(right->current, 0u) << "from going left";
    set(right);
    step(kRight | kUp);
    EXPECT_EQ(right->current, 2u) << "still going right";
    set(left);
    // The first of these steps goes from moving right to standing, the second from standing to
    // standing. Neither counts as a turn to the left, although the left arrow is down in both.
    step(kLeft | kRight);
    step(kLeft | kRight);
    EXPECT_EQ(left->current, 2u) << "both held: no lean";
    EXPECT_EQ(idle->current, 2u) << "the idle loop is never restarted";
}

TEST_F(PlayerTest, ClampedToTheFieldWhileAlive) {
    // The ship's centre is kept within 31 to 509 across and 41 to 562 down, both ends included: a
    // ship exactly on an edge is not moved. No arrow is held, so any change of place comes from
    // the clamp.
    const struct {
        const char* name;
        float x, y, wantX, wantY;
    } cases[] = {
        {"top left", 20, 20, 31, 41},
        {"bottom right", 600, 600, 509, 562},
        {"on the edges", 31, 562, 31, 562},
    };
    for (const auto& c : cases) {
        place(c.x, c.y);
        step();
        EXPECT_EQ(ship->x, c.wantX) << c.name;
        EXPECT_EQ(ship->y, c.wantY) << c.name;
    }
}

TEST_F(PlayerTest, SlowModeDrawsTheOptionsInAndDyingBringsThemOut) {
    // The level gains one per slow step and stops at 10; the eleventh step is there to show the
    // cap.
    for (int i = 1; i <= 11; ++i) {
        step(kSlow);
        EXPECT_EQ(ship->slowLevel, std::min(i, 10)) << i;
    }
    // Ten levels take the offset from (40, 0) to (10, -40). Across, that is 3 per level, so level
    // 9 below gives 40 - 27 = 13.
    EXPECT_EQ(ship->optionOffsetX, 10.0f);
    EXPECT_EQ(ship->optionOffsetY, -40.0f);
    for (int i = 0; i < 10; ++i)
        step();
    EXPECT_EQ(ship->optionOffsetX, 40.0f);
    EXPECT_EQ(ship->optionOffsetY, 0.0f);

    for (int i = 0; i < 10; ++i)
        step(kSlow);
    ship->Hit();
    // The slow button stays down here, so the drop from 10 to 9 can come only from the hit.
    step(kSlow);
    EXPECT_EQ(ship->slowLevel, 9) << "slow held, but dying";
    EXPECT_EQ(ship->optionOffsetX, 13.0f);
}

// After a contact at (100, 300) with two arrows held, step by step down to the end.
TEST_F(PlayerTest, DeathSequenceByItsTimer) {
    // A stretch of the death timer with one expected behaviour. The timer counts down, so from is
    // the larger end; x and y are the place at from.
    struct Band {
        int32_t from, to;
        const char* name;
        bool cleared;
        float x, y;
        float rise; // per step below `from`
    };
    // The bands join without gaps from 59 to 1. The rise starts from 557 at timer 40 and takes 2 a
    // step: 555 at 39, and 555 - 2 * 29 = 497 at 10, which is where the ship then waits.
    const Band bands[] = {
        {59, 52, "stands, shots kept", false, 100, 300, 0},
        {51, 41, "vanished, shots cleared", true, 100, 300, 0},
        {40, 40, "respawned", false, 270, 557, 0},
        {39, 10, "rising", false, 270, 555, -2},
        {9, 1, "waiting", false, 270, 497, 0},
    };
    // Starting with more and with fewer than 3 bombs shows that a lost life sets the stock to 3,
    // rather than adding to it or keeping the larger number.
    for (int32_t startBombs : {5, 1}) {
        restart();
        place(100, 300);
        ship->bombs = startBombs;
        ship->Hit();
        for (int32_t d = 59; d >= 1; --d) {
            // Each step gets a fresh pair of shots, far from the ship, so one step's clearing
            // cannot be mistaken for another's. The last argument marks the shot that has to
            // survive. Both are read after the step, so a cleared shot must still exist then.
            auto* cancellable = new TestShot("c", 500, 50);
            auto* kept = new TestShot("u", 500, 60, true);
            run->AddEnemyShot(cancellable);
            run->AddEnemyShot(kept);
            // Arrows are held throughout, so the fixed positions expected below also show that
            // input does not move a dying ship.
            step(kLeft | kUp);
            ASSERT_EQ(ship->deathTimer, d);
            const Band* band = nullptr;
            for (const Band& b : bands)
                if (d <= b.from && d >= b.to) band = &b;
            ASSERT_TRUE(band);
            const std::string at = std::string(band->name) + " at " + std::to_string(d);
            EXPECT_EQ(ship->x, band->x) << at;
            EXPECT_EQ(ship->y, band->y + band->rise * float(band->from - d)) << at;
            EXPECT_EQ(cancellable->alive, !band->cleared) << at;
            EXPECT_TRUE(kept->alive) << at;
            EXPECT_FALSE(ship->GetPickupShape()) << at;
            // The life goes in the eighth step after the hit, when the timer reaches 52. The bomb
            // stock and the 180 steps of invincibility are set in that same step.
            EXPECT_EQ(ship->lives, d > 52 ? 2 : 1) << at;
            EXPECT_EQ(ship->bombs, d > 52 ? startBombs : 3) << at;
            if (d == 52) {
                EXPECT_EQ(ship->invincibleTimer, 180);
            }
        }
        // The sixtieth step brings the timer to 0 and already obeys the arrows, so the ship has
        // left the waiting place (270, 497) by one diagonal step.
        step(kLeft | kUp);
        EXPECT_EQ(ship->deathTimer, 0);
        EXPECT_EQ(ship->x, 270.0f - 3.5354998f) << "control is back";
        EXPECT_EQ(ship->y, 497.0f - 3.5354998f);
        EXPECT_TRUE(ship->GetPickupShape());
    }
}

struct BombCase {
    const char* name;
    int32_t bombs, bombTimer, bombLockout;
    bool barrier;
    // The press comes this many steps after a hit (0: no hit).
    int32_t afterHit;
    // Expected after the press: bombs fired, bombs left, lives and the death timer. A timer of 0
    // after a hit means the bomb called the death off.
    int32_t calls, bombsLeft, lives, deathTimer;
};

TEST_F(PlayerTest, TheBombButton) {
    // Both counters go down before the button is looked at, so a value of 1 lets the press through
    // and 2 still blocks it. After a hit the press must come before the timer reaches 52: the
    // seventh step has 53 and saves, the eighth has 52 and the life is gone.
    const BombCase cases[] = {
        {"a press", 3, 0, 0, false, 0, 1, 2, 2, 0},
        {"no stock", 0, 0, 0, false, 0, 0, 0, 2, 0},
        {"bombTimer 2 before the step", 3, 2, 0, false, 0, 0, 3, 2, 0},
        {"bombTimer 1 counts down first", 3, 1, 0, false, 0, 1, 2, 2, 0},
        {"bombLockout 2 before the step", 3, 0, 2, false, 0, 0, 3, 2, 0},
        {"bombLockout 1 counts down first", 3, 0, 1, false, 0, 1, 2, 2, 0},
        {"the barrier breaks instead", 3, 0, 0, true, 0, 0, 3, 2, 0},
        {"1 step after a hit saves", 3, 0, 0, false, 1, 1, 2, 2, 0},
        {"4 steps after a hit saves", 3, 0, 0, false, 4, 1, 2, 2, 0},
        {"7 steps after a hit saves", 3, 0, 0, false, 7, 1, 2, 2, 0},
        {"the 8th step is too late", 3, 0, 0, false, 8, 0, 3, 1, 52},
    };
    for (const BombCase& c : cases) {
        restart();
        ship->bombs = c.bombs;
        ship->bombTimer = c.bombTimer;
        ship->bombLockout = c.bombLockout;
        ship->barrierOn = c.barrier;
        // A barrier uses up the gauge and ends with it, so the barrier case needs enough to be
        // still on when the button is pressed.
        run->dreamGauge = c.barrier ? 1000 : 0;
        if (c.afterHit > 0) {
            ship->Hit();
            // Counts from 1 because the press is itself one of the steps: afterHit 7 means six
            // empty steps and then the bomb.
            for (int32_t i = 1; i < c.afterHit; ++i)
                step();
        }
        // In the last case the stock reads 3 because the lost life set it again, so it is the
        // count of calls that shows no bomb was fired.
        step(kBomb);
        EXPECT_EQ(ship->bombCalls, c.calls) << c.name;
        EXPECT_EQ(ship->bombs, c.bombsLeft) << c.name;
        EXPECT_EQ(ship->lives, c.lives) << c.name;
        EXPECT_EQ(ship->deathTimer, c.deathTimer) << c.name;
        // The press is spent on the barrier: the stock stays, the gauge empties, and a lockout of
        // 40 keeps a bomb from following at once, while the ship is covered for 50 steps.
        if (c.barrier) {
            EXPECT_FALSE(ship->barrierOn) << c.name;
            EXPECT_EQ(ship->invincibleTimer, 50) << c.name;
            EXPECT_EQ(ship->bombLockout, 40) << c.name;
            EXPECT_EQ(run->dreamGauge, 0) << c.name;
            ASSERT_EQ(run->effectLayers[1].size(), 1u) << c.name;
            EXPECT_TRUE(dynamic_cast<Qor::BarrierBreakEffect*>(run->effectLayers[1].front()));
        }
    }
}

TEST_F(PlayerTest, AHeldBombButtonBombsOnce) {
    step(kBomb);
    ship->bombTimer = 0; // as if the bomb were over
    // With the bomb timer cleared, the earlier state of the button is what has to stop these two
    // steps from firing again.
    step(kBomb);
    step(kBomb);
    EXPECT_EQ(ship->bombCalls, 1);
    // One step with the button up makes the next one a new press.
    step();
    step(kBomb);
    EXPECT_EQ(ship->bombCalls, 2);
    EXPECT_EQ(ship->bombs, 3 - 2);
}

struct BarrierCase {
    const char* name;
    int32_t gauge, score;
    int32_t steps;
    int32_t scoreAfter;
};

TEST_F(PlayerTest, TheBarrierRunsOut) {
    // The gauge loses 5 a step, so 1500 lasts 300 steps, and 1503 needs one more for the last 3.
    // The bonus is 2000000; on top of 2146000000 it would pass the int32 limit, so the score stops
    // at 2147483647 instead of wrapping to a negative number.
    const BarrierCase cases[] = {
        {"1500, a multiple of 5", 1500, 0, 300, 2000000},
        {"1503: one step on 3 left", 1503, 0, 301, 2000000},
        {"the bonus saturates", 1500, 2146000000, 300, 2147483647},
    };
    for (const BarrierCase& c : cases) {
        restart();
        ship->barrierOn = true;
        ship->barrierScale = 1.0f;
        run->dreamGauge = c.gauge;
        run->score = c.score;
        run->hiScore = 1000;
        int32_t steps = 0;
        float lastScale = 1.0f;
        // The bound of 400 lies above the longest case, so a barrier that failed to end would fail
        // the test and not hang it.
        while (ship->barrierOn && steps < 400) {
            // Taken before the step, so after the loop it holds the scale with which the final
            // step began.
            lastScale = ship->barrierScale;
            step();
            ++steps;
            // The scale must shrink in every step until it reaches 0. From there it cannot get
            // smaller, so the comparison is left out.
            if (ship->barrierOn && lastScale > 0.0f) {
                EXPECT_LT(ship->barrierScale, lastScale) << c.name << steps;
            }
        }
        EXPECT_EQ(steps, c.steps) << c.name;
        EXPECT_EQ(lastScale, 0.0f) << c.name << ": the scale in the last step, never NaN";
        EXPECT_EQ(ship->invincibleTimer, 5) << c.name;
        EXPECT_EQ(run->score, c.scoreAfter) << c.name;
        // The old high score of 1000 is passed, so it has to follow the score, up to the same
        // limit.
        EXPECT_EQ(run->hiScore, c.scoreAfter) << c.name;
        // One sound is expected in every case, so restart() must also leave the list of sounds
        // empty; otherwise the second case would count two.
        EXPECT_EQ(count(ScreenTesting::Sounds(), "sound/barriarEnd.wav"), 1) << c.name;
    }
}

TEST_F(PlayerTest, LastLifeInLivePlayPushesTheGameOverScreen) {
    ship->lives = 0;
    ship->Hit();
    // Eight steps bring the timer from 60 to 52, where the life is taken. With none left the count
    // goes to -1, and that ends the run.
    for (int i = 0; i < 8; ++i)
        step();
    EXPECT_EQ(ship->lives, -1);
    EXPECT_EQ(ship->deathTimer, 52);
    EXPECT_EQ(openScreens(), std::vector<std::string>{"game over"});
    EXPECT_FALSE(run->closed);

    // The run waits under the screen; a continue goes on from where it stopped.
    run->Continue();
    EXPECT_EQ(ship->lives, 2);
    EXPECT_EQ(ship->bombs, 3);
    // Continue gives back lives and bombs but leaves the timer at 52, so the death sequence
    // carries on with 51 and the ship still respawns in the usual way.
    step();
    EXPECT_EQ(ship->deathTimer, 51);
    EXPECT_EQ(openScreens(), std::vector<std::string>{"game over"}) << "pushed once";
}

TEST_F(PlayerTest, LastLifeInPlaybackReturnsToTheTitle) {
    // Playback starts from a file, so a small replay is written first. It is deleted as soon as
    // the run has been made from it, before any check can end the test early.
    ASSERT_TRUE(Qor::SaveReplay(L"rep_player.dat", 0, 0, 1, L"player", 0, Qor::InputRecord(3)));
    Vesk::Ptr<Qor::GamePanel> replay =
        Vesk::MakePtr<Qor::GamePanel>(Qor::OpenReplay(L"rep_player.dat"));
    std::filesystem::remove("rep_player.dat");
    Vesk::Game::Frame::GetInstance()->AddPanel(replay);
    // Both pointers move to the playback run; changing only one would make step() feed input to
    // one run and update the ship of another.
    run = replay;
    ship = static_cast<TestPlayer*>(run->player);
    ship->lives = 0;
    ship->Hit();
    for (int i = 0; i < 8; ++i)
        step();
    EXPECT_EQ(openScreens(), std::vector<std::string>{"title"});
    EXPECT_TRUE(run->closed);
    EXPECT_TRUE(run->scene) << "the scene stays for the play screen's teardown";
}

// The stage runners' seam: through real steps, nothing reaches the ship, and a bomb's own
// invincibility lasts only to the end of its step.
TEST_F(PlayerTest, AnUntouchableShipTakesNoHitGrazeOrBarrier) {
    TestStage::settings.finishAfter = 100;
    run = NewRun(0, 0);
    ship = static_cast<TestPlayer*>(run->player);
    Vesk::Game::Frame::GetInstance()->AddPanel(run);
    Untouchable(*run);
    // The gauge is filled and the ship is touched by an enemy and a shot, with another shot 10 px
    // beside it, so a hit, a graze and a barrier each have something to set them off.
    run->dreamGauge = 1500;
    run->AddEnemy(new TestEnemy("e", 10, ship->x, ship->y));
    run->AddEnemyShot(new TestShot("on", ship->x, ship->y));
    run->AddEnemyShot(new TestShot("beside", ship->x + 10, ship->y, true));
    RunFrame();
    RunFrame();
    EXPECT_EQ(ship->deathTimer, 0);
    EXPECT_EQ(ship->lives, 2);
    EXPECT_EQ(run->grazeCount, 0);
    EXPECT_FALSE(ship->barrierOn);
    EXPECT_EQ(ship->invincibleTimer, 10000);
    // The key goes through a whole frame here, not through step(), so the run reads it in its
    // normal way.
    RunFrame({DIK_X});
    EXPECT_EQ(ship->bombCalls, 1);
    EXPECT_EQ(ship->invincibleTimer, 10000);
}

// Draw tests: recording images in the image fields, one 2D context.
class PlayerDrawTest : public PlayerTest {
protected:
    // The ship must exist before its images can be replaced, so the base set-up comes first. The
    // recording images keep the arguments of each draw call for the tests to read.
    void SetUp() override {
        PlayerTest::SetUp();
        for (Vesk::Ptr<RecordingImage>* r : {&idle, &left, &right, &option, &barrier, &ring})
            *r = Vesk::MakePtr<RecordingImage>(64, 64);
        ship->idleImage = idle;
        ship->leftImage = left;
        ship->rightImage = right;
        ship->optionImage = option;
        ship->barrierImage = barrier;
        ship->ringImage = ring;
        graphics = Vesk::Game::Graphics::GetInstance()->CreateGraphics2D();
        place(100, 300);
    }
    void TearDown() override {
        // The context is owned by this fixture and goes before the base class takes down the run.
        delete graphics;
        PlayerTest::TearDown();
    }
    void clearCalls() {
        for (Vesk::Ptr<RecordingImage>* r : {&idle, &left, &right, &option, &barrier, &ring})
            (*r)->calls.clear();
    }
    // Draws once; the context is left as it was found.
    void draw(Qor::Sprite& sprite) {
        // Old calls are dropped first, so the number of calls found afterwards belongs to this one
        // draw.
        clearCalls();
        sprite.Draw(graphics);
        EXPECT_EQ(graphics->blend, Vesk::Game::kBlendAlpha);
        EXPECT_EQ(graphics->colour, 0xFFFFFFFFu);
    }

    Vesk::Ptr<RecordingImage> idle, left, right, option, barrier, ring;
    Vesk::Game::Graphics2D* graphics = nullptr;
};

struct QuadCase {
    const char* name;
    int32_t deathTimer;
    // Corners before the half-pixel shift, relative to the ship; no quad when empty.
    std::vector<float> corners;
    uint32_t alpha;
};

TEST_F(PlayerDrawTest, TheDeathSequenceSqueezesTheShip) {
    // The squeeze takes ten steps each way: from 52 down to 42 the ship vanishes, from 40 down to
    // 30 it comes back. One step from nothing, at 43 and at 39, it has a tenth of its size and
    // alpha: 32 / 10 is drawn as 3 and 255 / 10 as 25. The two slivers lean opposite ways.
    const QuadCase cases[] = {
        {"full size as it vanishes", 52, {-32, -32, 32, -32, -32, 32, 32, 32}, 255},
        {"a sliver before it goes", 43, {-3, -3, 3, -90, -3, 90, 3, 3}, 25},
        {"gone", 42, {}, 0},
        {"gone", 41, {}, 0},
        {"gone at the respawn", 40, {}, 0},
        {"a sliver leaning back", 39, {-3, -90, 3, -3, -3, 3, 3, 90}, 25},
        {"full size again", 30, {-32, -32, 32, -32, -32, 32, 32, 32}, 255},
    };
    for (const QuadCase& c : cases) {
        ship->deathTimer = c.deathTimer;
        draw(*ship);
        EXPECT_TRUE(option->calls.empty()) << c.name;
        if (c.corners.empty()) {
            EXPECT_TRUE(idle->calls.empty()) << c.name;
            continue;
        }
        ASSERT_EQ(idle->calls.size(), 1u) << c.name;
        const RecordingImage::Call& call = idle->calls[0];
        EXPECT_EQ(call.type, D3DPT_TRIANGLESTRIP);
        EXPECT_EQ(call.count, 2u);
        // The fade is in the context's colour, with alpha in the top byte; the vertices themselves
        // stay white.
        EXPECT_EQ(call.colour, c.alpha << 24 | 0xFFFFFFu) << c.name;
        EXPECT_EQ(call.blend, Vesk::Game::kBlendAlpha);
        for (int i = 0; i < 4; ++i) {
            // Vertices come as top left, top right, bottom left, bottom right, so the index gives
            // the texture corner: i % 2 across and i / 2 down. At full size the last one lies at
            // (100 + 32 - 0.5, 300 + 32 - 0.5) = (131.5, 331.5).
            const Vesk::Game::Vertex2D& v = call.vertices[size_t(i)];
            EXPECT_EQ(v.x, 100.0f + c.corners[size_t(2 * i)] - 0.5f) << c.name << " " << i;
            EXPECT_EQ(v.y, 300.0f + c.corners[size_t(2 * i + 1)] - 0.5f) << c.name << " " << i;
            EXPECT_EQ(v.u, float(i % 2)) << c.name;
            EXPECT_EQ(v.v, float(i / 2)) << c.name;
            EXPECT_EQ(v.diffuse, 0xFFFFFFFFu);
        }
    }
}

TEST_F(PlayerDrawTest, TheShipAsItStandsLeansAndBlinks) {
    // At 55 the life is not yet lost and the squeeze has not begun, so the picture is full size,
    // but the options are already gone.
    ship->deathTimer = 55;
    draw(*ship);
    EXPECT_EQ(idle->calls.size(), 1u) << "just hit: the idle picture alone";
    EXPECT_TRUE(option->calls.empty());
    ASSERT_EQ(idle->calls.size(), 1u);
    EXPECT_EQ(idle->calls[0].vertices[0].x, 100.0f - 32 - 0.5f);

    ship->deathTimer = 0;
    const struct {
        float vx;
        const Vesk::Ptr<RecordingImage>& image;
    } leans[] = {{0, idle}, {-5, left}, {2, right}};
    for (const auto& lean : leans) {
        ship->vx = lean.vx;
        draw(*ship);
        EXPECT_EQ(lean.image->calls.size(), 1u) << lean.vx;
        // The sum over the three pictures shows that the chosen one replaces the others and is not
        // drawn on top of them.
        EXPECT_EQ(idle->calls.size() + left->calls.size() + right->calls.size(), 1u);
        EXPECT_EQ(option->calls.size(), 2u);
    }
    ship->vx = 0;
    // Red and green follow this table with a period of 8 while blue stays full. Timer 8 gives
    // index 0 and plain white; timer 12 gives index 4, so both are 0 and the ship is pure blue.
    const int blink[8] = {255, 191, 127, 63, 0, 63, 127, 191};
    for (int32_t timer = 8; timer < 16; ++timer) {
        ship->invincibleTimer = timer;
        draw(*ship);
        const uint32_t v = uint32_t(blink[timer % 8]);
        ASSERT_EQ(idle->calls.size(), 1u);
        EXPECT_EQ(idle->calls[0].colour, 0xFF0000FFu | v << 16 | v << 8) << timer;
        ASSERT_EQ(option->calls.size(), 2u);
        EXPECT_EQ(option->calls[0].colour, 0xFFFFFFFFu) << "the options never blink";
    }
}

TEST_F(PlayerDrawTest, TheBarrierShrinksAdditively) {
    ship->barrierOn = true;
    // The drawn size is not in proportion to the scale: half the scale still gives 0.4, and at 0 a
    // small 0.025 remains.
    const struct { float scale, drawn; } cases[] = {{1.0f, 0.625f}, {0.5f, 0.4f}, {0.0f, 0.025f}};
    for (const auto& c : cases) {
        ship->barrierScale = c.scale;
        draw(*ship);
        ASSERT_EQ(barrier->calls.size(), 1u);
        const RecordingImage::Call& call = barrier->calls[0];
        EXPECT_EQ(call.blend, Vesk::Game::kBlendAdditive) << c.scale;
        EXPECT_EQ(call.colour, 0xFFFFFFFFu);
        // Vertices 0 and 1 are the top corners. The image is 64 wide, so half its width at size 1
        // is 32, and a drawn 0.625 means 20 px.
        const float halfWidth = (call.vertices[1].x - call.vertices[0].x) / 2;
        EXPECT_NEAR(halfWidth / 32.0f, c.drawn, 1e-6) << c.scale;
        EXPECT_EQ(idle->calls.size(), 1u) << "the ship over it";
    }
}

// The ring's drawn alpha and whether it is still alive after `age` updates.
struct RingCase {
    int32_t age;
    uint32_t alpha;
    bool alive;
};

TEST_F(PlayerDrawTest, RingsFadeAndGo) {
    auto ringAlpha = [&](Qor::Effect& effect) {
        draw(effect);
        EXPECT_EQ(ring->calls.size(), 1u);
        // Avoids reading a call that is not there; the failed count above has already reported it.
        if (ring->calls.empty()) return 0u;
        EXPECT_EQ(ring->calls[0].blend, Vesk::Game::kBlendAdditive);
        return ring->calls[0].colour >> 24;
    };
    const RingCase death[] = {{1, 241, true}, {15, 74, true}, {29, 0, true}, {30, 0, false}};
    Qor::PlayerDeathEffect dying(100, 300, ring);
    int32_t age = 0;
    for (const RingCase& c : death) {
        // The age carries over from row to row, so the rows must be in rising order: 1 update,
        // then 14 more, then 14, then the last one.
        for (; age < c.age; ++age)
            dying.Update();
        EXPECT_EQ(dying.alive, c.alive) << "death ring at " << c.age;
        if (c.alive) {
            EXPECT_EQ(ringAlpha(dying), c.alpha) << "death ring at " << c.age;
        }
        EXPECT_EQ(dying.x, 100.0f) << "it never moves";
    }

    // The breaking ring clears shots within a radius that grows by 14.4 px an update. These stand
    // 14 and 20 px from its centre, so the first update takes one and the second the other.
    auto* near = new TestShot("near", 114, 300);
    auto* far = new TestShot("far", 100, 320);
    run->AddEnemyShot(near);
    run->AddEnemyShot(far);
    Qor::BarrierBreakEffect breaking(100, 300, ring);
    breaking.Update();
    EXPECT_FALSE(near->alive) << "14 px off, inside 14.4";
    EXPECT_TRUE(far->alive);
    // A cleared shot leaves one item of kind 7 where it was. The far shot is still alive, so there
    // is just one.
    ASSERT_EQ(run->items.size(), 1u);
    EXPECT_EQ(run->items.front()->kind, 7);
    EXPECT_EQ(run->items.front()->x, 114.0f);
    EXPECT_EQ(ringAlpha(breaking), 248u);
    breaking.Update();
    EXPECT_FALSE(far->alive) << "20 px off, inside 28.8";
    // Two updates are already done, so the loop starts at 2 and stops after the thirty-ninth, the
    // last one the ring survives.
    for (age = 2; age < 39; ++age)
        breaking.Update();
    EXPECT_TRUE(breaking.alive);
    breaking.Update();
    EXPECT_FALSE(breaking.alive) << "gone at 40";
}

TEST_F(PlayerDrawTest, TheAuraGrowsInSlowModeAndShrinksAfter) {
    auto* aura = static_cast<Qor::SlowEffect*>(run->effectLayers[2].front());
    auto image = Vesk::MakePtr<RecordingImage>(64, 64);
    aura->image = image;
    // The aura's level changes inside Draw, so every call of this helper also moves it by one
    // step. The result -1 means nothing was drawn, which differs from a quad drawn at scale 0.
    auto drawnScale = [&]() {
        image->calls.clear();
        aura->Draw(graphics);
        EXPECT_EQ(graphics->blend, Vesk::Game::kBlendAlpha);
        if (image->calls.empty()) return -1.0f;
        EXPECT_EQ(image->calls[0].blend, Vesk::Game::kBlendPremultiplied);
        return (image->calls[0].vertices[1].x - image->calls[0].vertices[0].x) / 64.0f;
    };
    ship->slowMode = true;
    // Twenty draws are more than the 15 levels, so the level must have stopped at its top, where
    // the scale is 0.5.
    for (int i = 1; i <= 20; ++i)
        drawnScale();
    EXPECT_EQ(aura->level, 15);
    EXPECT_NEAR(drawnScale(), 0.5f, 1e-6);
    // Slow mode stays on, so the shrinking is caused by the death timer alone.
    ship->deathTimer = 10;
    EXPECT_EQ(drawnScale() > 0.0f, true) << "dying: shrinking";
    EXPECT_EQ(aura->level, 14);
    ship->deathTimer = 0;
    ship->slowMode = false;
    // Thirteen draws bring level 14 down to 1. The next lowers it to 0 and still draws, with no
    // width; after that the aura skips drawing.
    for (int i = 0; i < 13; ++i)
        drawnScale();
    EXPECT_EQ(aura->level, 1);
    EXPECT_EQ(drawnScale(), 0.0f) << "drawn once more at level 0";
    EXPECT_EQ(drawnScale(), -1.0f) << "then nothing";
}

} // namespace
