// The contacts of a step: the barrier, the body, graze, pick-up, player-shot and bomb passes,
// run through whole steps of a run on top of the Frame.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <functional>
#include <random>

#include "PlayTestSupport.h"
#include "framework/game/Frame.h"
#include "game/engine/Angle.h"
#include "tests/game/app/ScreenTestSupport.h"

namespace {

using namespace PlayTesting;

// A listed object and the play screen stand here, away from the ship.
constexpr float kOx = 100.0f;
constexpr float kOy = 100.0f;

// Counts exact matches in the shared sound log. fresh() empties that log as its last act, so a
// count covers the steps since then and leaves out what building the run played.
int soundCount(const std::string& name) {
    const std::vector<std::string>& sounds = ScreenTesting::Sounds();
    return int(std::count(sounds.begin(), sounds.end(), name));
}

// The match is by dynamic_cast, so an object of a class derived from T counts as well, and other
// effects sharing the layer are passed over.
template <class T> size_t countOf(const Qor::ObjectList<Qor::Effect>& layer) {
    return size_t(std::count_if(layer.begin(), layer.end(),
                                [](Qor::Effect* e) { return dynamic_cast<T*>(e) != nullptr; }));
}

class CollisionTest : public PlayTest {
public:
    void SetUp() override {
        PlayTest::SetUp();
        fresh();
    }
    // The frame's panel list and run both refer to the panel, so both are let go before the base
    // fixture takes down what the panel stood on.
    void TearDown() override {
        Vesk::Game::Frame::GetInstance()->panels.clear();
        run.Reset();
        PlayTest::TearDown();
    }

    // A new run of ship 0 on top of the Frame, its stage never finishing, the ship far from kO.
    void fresh() {
        // The old run is dropped before the settings change and the new one is built, so two runs
        // are not alive together. The stage setting is static and is written before NewRun so that
        // it holds from the new run's start.
        Vesk::Game::Frame::GetInstance()->panels.clear();
        run.Reset();
        TestStage::settings.finishAfter = 100000;
        run = NewRun(0, 0);
        Vesk::Game::Frame::GetInstance()->AddPanel(run);
        // An unchecked cast: it relies on NewRun giving the run a TestPlayer. The pointer belongs
        // to this run only, so it has to be read again after each fresh().
        player = static_cast<TestPlayer*>(run->player);
        ScreenTesting::Sounds().clear();
    }
    void place(float x, float y) {
        player->x = x;
        player->y = y;
    }
    // next builds the phase that follows when this boss is beaten; null means there is none. The
    // returned pointer is for reading results, and it must not be followed once the run has
    // replaced the phase.
    TestBoss* addBoss(int32_t hp, float radius, float x, float y,
                      Qor::STGScene* (*next)() = nullptr) {
        auto* boss = new TestBoss(hp, radius, x, y, nullptr, next);
        UseScene(*run, boss);
        return boss;
    }
    // One step is one direct Update of the panel, not of the Frame, so n calls are exactly n steps
    // of the run.
    void step() { run->Update(); }
    Qor::GamePanel& game() { return *run; }

    Vesk::Ptr<Qor::GamePanel> run;
    TestPlayer* player = nullptr;
};

// One pairing of a pass: puts the listed object at kO and the other party d away, runs a step
// and says whether the pass took the contact.
struct Pairing {
    const char* name;
    // The sum of the two radii in the pairing, for example 3 for the enemy and 1 for the ship's
    // body give 4. The test derives its distances from this, so it must change with the radii used
    // in contact.
    float radiusSum;
    // dx and dy are the offset of the other party from kO, with positive dy downwards. The
    // function expects a run straight from fresh(), because it reads absolute results such as a
    // score of 200 or 99 hit points.
    std::function<bool(CollisionTest&, float dx, float dy)> contact;
};

// Death is read from the timer standing at exactly 60 after the step: a hit sets it after the
// ship's own countdown, so nothing has been taken off it yet.
bool bodyHit(CollisionTest& t, float dx, float dy) {
    t.place(kOx + dx, kOy + dy);
    t.step();
    return t.player->deathTimer == 60;
}

// The circle test takes dy unsquared: with the other party R/2 above, |dx| up to sqrt(R^2 + R)
// hits, while the same placement with the shapes swapped reaches only sqrt(R^2 - R).
TEST_F(CollisionTest, FirstShapeOfEveryTestIsTheListedObjects) {
    const Pairing pairings[] = {
        {"body, enemy", 4.0f,
         [](CollisionTest& p, float dx, float dy) {
             p.game().AddEnemy(new TestEnemy("enemy", 10, kOx, kOy, 3.0f));
             return bodyHit(p, dx, dy);
         }},
        {"body, enemy shot", 4.0f,
         [](CollisionTest& p, float dx, float dy) {
             // TestShot is given no radius here; its default of 3 and the body's 1 make the sum of
             // 4.
             p.game().AddEnemyShot(new TestShot("shot", kOx, kOy));
             return bodyHit(p, dx, dy);
         }},
        {"body, boss", 4.0f,
         [](CollisionTest& p, float dx, float dy) {
             p.addBoss(100, 3.0f, kOx, kOy);
             return bodyHit(p, dx, dy);
         }},
        {"graze, enemy shot", 23.0f,
         [](CollisionTest& p, float dx, float dy) {
             // The graze radius sum is 23 against 4 for the body, and the placements used lie
             // about 22.7 to the side. The body pass therefore misses and the ship is still
             // vulnerable when the graze is tested.
             p.game().AddEnemyShot(new TestShot("shot", kOx, kOy));
             p.place(kOx + dx, kOy + dy);
             p.step();
             return p.game().grazeCount == 1;
         }},
        {"pick-up, item", 28.0f,
         [](CollisionTest& p, float dx, float dy) {
             // Kind 7 is worth a flat 200 points and plays no sound, so a score of exactly 200
             // shows that the item was taken and that nothing else scored.
             p.game().AddItem(new TestItem("item", kOx, kOy, 7, 8.0f));
             p.place(kOx + dx, kOy + dy);
             p.step();
             return p.game().score == 200;
         }},
        {"player shot, boss", 15.0f,
         [](CollisionTest& p, float dx, float dy) {
             TestBoss* boss = p.addBoss(100, 10.0f, kOx, kOy);
             // The shot does 1 damage, so 99 of 100 hit points means exactly one hit. The ship
             // stays where fresh() left it, far away, and takes no part.
             p.game().AddPlayerShot(new TestPShot("shot", kOx + dx, kOy + dy, 1, 5.0f));
             p.step();
             return boss->hp == 99;
         }},
        {"player shot, enemy", 15.0f,
         [](CollisionTest& p, float dx, float dy) {
             auto* enemy = new TestEnemy("enemy", 100, kOx, kOy, 10.0f);
             p.game().AddEnemy(enemy);
             p.game().AddPlayerShot(new TestPShot("shot", kOx + dx, kOy + dy, 1, 5.0f));
             p.step();
             return enemy->hp == 99;
         }},
        {"bomb, boss", 30.0f,
         [](CollisionTest& p, float dx, float dy) {
             TestBoss* boss = p.addBoss(100, 10.0f, kOx, kOy);
             p.game().AddBomb(new TestBomb("bomb", kOx + dx, kOy + dy, 1, 20.0f));
             p.step();
             return boss->hp == 99;
         }},
        {"bomb, enemy", 30.0f,
         [](CollisionTest& p, float dx, float dy) {
             auto* enemy = new TestEnemy("enemy", 100, kOx, kOy, 10.0f);
             p.game().AddEnemy(enemy);
             p.game().AddBomb(new TestBomb("bomb", kOx + dx, kOy + dy, 1, 20.0f));
             p.step();
             return enemy->hp == 99;
         }},
        {"bomb, enemy shot", 23.0f,
         [](CollisionTest& p, float dx, float dy) {
             auto* shot = new TestShot("shot", kOx, kOy);
             p.game().AddEnemyShot(shot);
             p.game().AddBomb(new TestBomb("bomb", kOx + dx, kOy + dy, 1, 20.0f));
             p.step();
             return p.game().enemyShots.empty();
         }},
    };
    for (const Pairing& pairing : pairings) {
        const float r = pairing.radiusSum;
        // dx lies halfway between sqrt(R^2 - R) and R. For R = 4 that is (3.46 + 4) / 2 = 3.73,
        // past the reach with the other party below and within the reach with it above, so
        // swapping the two shapes would turn all four answers round.
        const float dx = (std::sqrt(r * r - r) + r) * 0.5f;
        struct Placement {
            const char* name;
            float dx, dy;
            bool hits;
        } placements[] = {
            {"other above", dx, -r * 0.5f, true},
            {"other above, mirrored", -dx, -r * 0.5f, true},
            {"other below", dx, r * 0.5f, false},
            {"other below, mirrored", -dx, r * 0.5f, false},
        };
        for (const Placement& at : placements) {
            SCOPED_TRACE(std::string(pairing.name) + ", " + at.name);
            // A contact leaves timers, score and listed objects behind, so each placement needs
            // its own run.
            fresh();
            EXPECT_EQ(pairing.contact(*this, at.dx, at.dy), at.hits);
        }
    }
    // A radius-3 shot against the radius-1 body.
    fresh();
    // Index 1 is the enemy shot entry, so the order of the table matters here. With twice dy added
    // to dx squared, 9 - 7.8 = 1.2 is below 16 and hits, while 9 + 7.8 = 16.8 in the next case is
    // above it and misses.
    EXPECT_TRUE(pairings[1].contact(*this, 3.0f, -3.9f)) << "3 right, 3.9 above";
    fresh();
    EXPECT_FALSE(pairings[1].contact(*this, 3.0f, 3.9f)) << "3 right, 3.9 below";
}

TEST_F(CollisionTest, ShotOnTheBodyIsErasedUnlessUncancellableWhetherOrNotTheShipDies) {
    // All four combinations are run because the two outcomes are independent: the shot's fate
    // depends on uncancellable alone, and the ship's on its invincibility alone.
    for (const bool invincible : {false, true})
        for (const bool uncancellable : {false, true}) {
            SCOPED_TRACE(std::string(invincible ? "invincible" : "vulnerable") +
                         (uncancellable ? ", uncancellable" : ", cancellable"));
            fresh();
            player->invincibleTimer = invincible ? 10 : 0;
            auto* shot = new TestShot("shot", player->x, player->y, uncancellable);
            game().AddEnemyShot(shot);
            step();
            EXPECT_EQ(game().enemyShots.size(), uncancellable ? 1u : 0u);
            EXPECT_EQ(player->deathTimer, invincible ? 0 : 60);
            // The invincible ship goes from 10 to 9 and gets nothing new from the contact. The
            // vulnerable one is given 60 by its death later in the same step, so that value is
            // still whole.
            EXPECT_EQ(player->invincibleTimer, invincible ? 9 : 60) << "the ship counts down first";
            EXPECT_EQ(soundCount("sound/pdead.wav"), invincible ? 0 : 1);
            EXPECT_EQ(countOf<Qor::PlayerDeathEffect>(game().effectLayers[1]),
                      invincible ? 0u : 1u);
        }
}

TEST_F(CollisionTest, ContactsOfOneStepCostOneDeathOrOneBarrier) {
    for (const bool barrier : {false, true}) {
        SCOPED_TRACE(barrier ? "barrier up" : "no barrier");
        fresh();
        player->barrierOn = barrier;
        // 900 is below the 1500 at which a barrier rises, so the case without one stays without,
        // and it is enough to keep the other case's barrier up until the contact.
        game().dreamGauge = 900;
        const float x = player->x;
        const float y = player->y;
        game().AddEnemy(new TestEnemy("enemy", 10, x, y, 3.0f));
        game().AddEnemyShot(new TestShot("shot", x, y));
        addBoss(100, 3.0f, x, y);
        // A shot to graze and an item to take, clear of the body.
        game().AddEnemyShot(new TestShot("grazed", x + 12.0f, y));
        // The extra shot is 12 to the right: 144 is over the body's 4^2 = 16 but under the graze
        // range of 23^2 = 529. The item is 12 to the left, within its own 4 plus the ship's 20.
        game().AddItem(new TestItem("item", x - 12.0f, y, 7, 4.0f));
        step();
        EXPECT_EQ(player->lives, 2);
        EXPECT_EQ(player->deathTimer, barrier ? 0 : 60);
        // Three objects touch the body at once, but the first contact makes the ship invincible,
        // for 50 steps after a broken barrier and 60 after a death, and the later ones then find
        // nothing to hurt.
        EXPECT_EQ(player->invincibleTimer, barrier ? 50 : 60);
        EXPECT_EQ(player->shotTimer, 0);
        EXPECT_FALSE(player->barrierOn);
        EXPECT_EQ(player->bombLockout, barrier ? 40 : 0);
        // A break empties the gauge altogether, whatever was in it, while a death leaves it
        // untouched.
        EXPECT_EQ(game().dreamGauge, barrier ? 0 : 900);
        EXPECT_EQ(countOf<Qor::PlayerDeathEffect>(game().effectLayers[1]), barrier ? 0u : 1u);
        EXPECT_EQ(countOf<Qor::BarrierBreakEffect>(game().effectLayers[1]), barrier ? 1u : 0u);
        EXPECT_EQ(soundCount("sound/pdead.wav"), barrier ? 0 : 1);
        EXPECT_EQ(soundCount("sound/barriarBreak.wav"), barrier ? 1 : 0);
        EXPECT_EQ(game().grazeCount, 0) << "no graze once the contact made the ship invincible";
        // The barrier case ends invincible but not dying, so the kind 7 item still gives its 200.
        // The other case ends dying, and a dying ship takes no items.
        EXPECT_EQ(game().score, barrier ? 200 : 0) << "a broken barrier still lets items in";
    }
}

TEST_F(CollisionTest, BarrierRisesWhenTheGaugeIsFullAndTheShipVulnerable) {
    struct Case {
        const char* name;
        int32_t gauge, invincible;
        // up is the barrier's state before the step; raised says whether this step puts it up.
        // With up set, raised is false because a standing barrier is not raised again and its
        // sound is not repeated.
        bool up;
        bool raised;
    } cases[] = {
        {"1499", 1499, 0, false, false},
        {"1500", 1500, 0, false, true},
        {"1500, invincible after the ship's count", 1500, 2, false, false},
        {"1500, the last invincible step counted off", 1500, 1, false, true},
        {"already up", 1600, 0, true, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        fresh();
        game().dreamGauge = c.gauge;
        // The ship counts down before the barrier is considered. From 2 it reaches 1 and is still
        // invincible, so nothing rises; from 1 it reaches 0 and the barrier goes up in that same
        // step.
        player->invincibleTimer = c.invincible;
        player->barrierOn = c.up;
        // A scale of 0.5 is set beforehand so that the reset to 1 on rising can be told from a
        // value nobody touched.
        player->barrierScale = 0.5f;
        step();
        EXPECT_EQ(player->barrierOn, c.up || c.raised);
        if (!c.up) {
            EXPECT_EQ(player->barrierScale, c.raised ? 1.0f : 0.5f);
        }
        EXPECT_EQ(soundCount("sound/barriar.wav"), c.raised ? 1 : 0);
        // 1600 falls to 1595 under a standing barrier. In the step that raises one the gauge stays
        // at 1500, so the drain starts with the following step.
        EXPECT_EQ(game().dreamGauge, c.up ? c.gauge - 5 : c.gauge) << "a barrier drains 5 a step";
    }
}

TEST_F(CollisionTest, GrazeScoresOnceAndSendsADreamItemFromTheShip) {
    for (const bool barrier : {false, true}) {
        SCOPED_TRACE(barrier ? "barrier up" : "no barrier");
        fresh();
        player->barrierOn = barrier;
        game().dreamGauge = barrier ? 1000 : 0; // a barrier lasts while the gauge does
        // 10 to the right gives 100, between the body's 16 and the graze range's 529: a graze
        // without a hit.
        auto* shot = new TestShot("shot", player->x + 10.0f, player->y);
        game().AddEnemyShot(shot);
        step();
        EXPECT_EQ(game().score, 100);
        EXPECT_EQ(game().hiScore, 100);
        EXPECT_EQ(game().grazeCount, 1);
        EXPECT_TRUE(shot->grazed);
        // The new item lies right on the ship yet is still listed, so it is not picked up in the
        // step that makes it. The assertion also guards the front() below.
        ASSERT_EQ(game().items.size(), 1u);
        const Qor::Item* item = game().items.front();
        EXPECT_EQ(item->kind, barrier ? 6 : 5);
        EXPECT_EQ(item->x, player->x);
        EXPECT_EQ(item->y, player->y);
        // The push is 50 along the direction from ship to shot. Here that direction is exactly to
        // the right, so 50 goes into x and 0 into y.
        EXPECT_EQ(item->ax, PopAcceleration(50.0f)) << "straight from the ship to the shot";
        EXPECT_EQ(item->ay, PopAcceleration(0.0f));
        step();
        EXPECT_EQ(game().grazeCount, 1) << "grazed once";
        EXPECT_EQ(soundCount("sound/graze.wav"), 1);
    }
}

TEST_F(CollisionTest, RegrazeShotTakesOneDrawForItsItemAndIsGrazedAgainEveryEighthStep) {
    // The ship is 15 below the shot with no sideways offset, which gives 0 + 2 * 15 = 30: above
    // the body's 16 and below the graze range's 529.
    auto* shot = new TestShot("laser", player->x, player->y - 15.0f, true);
    shot->regraze = true;
    game().AddEnemyShot(shot);
    // The generator is copied before the step, so drawing from the copy gives the very number the
    // step will use without disturbing the run's own sequence.
    std::mt19937 reference = game().rng;
    const uint64_t draws = game().uniformDraws;
    step();
    ASSERT_EQ(game().items.size(), 1u);
    // Counts the draws of the whole step, not just the item's. One more anywhere would shift the
    // random sequence for everything after it.
    EXPECT_EQ(game().uniformDraws, draws + 1);
    const float u = Uniform(reference);
    // The draw is scaled to a full turn in radians, so this item may fly off in any direction. The
    // same float operations are repeated here because the results are compared exactly.
    Qor::Angle heading = Qor::Angle::FromRadians(6.28318548f * u);
    EXPECT_EQ(game().items.front()->ax, PopAcceleration(50.0f * heading.GetCos()));
    EXPECT_EQ(game().items.front()->ay, PopAcceleration(50.0f * heading.GetSin()));
    // The first graze came in step 1. The count stays at 1 through steps 2 to 7 and becomes 2 in
    // step 8.
    for (int i = 2; i <= 8; ++i) {
        step();
        EXPECT_EQ(game().grazeCount, i < 8 ? 1 : 2) << "step " << i;
    }
}

TEST_F(CollisionTest, SeveralGrazesGiveSeveralItemsAndOneSoundNoneWhileInvincible) {
    // The shots are 8, 9 and 10 to the side with the ship 10 below, giving 84, 101 and 120: each
    // is a graze and none touches the body.
    for (int i = 0; i < 3; ++i)
        game().AddEnemyShot(new TestShot("shot", player->x + 8.0f + float(i), player->y - 10.0f));
    step();
    EXPECT_EQ(game().grazeCount, 3);
    EXPECT_EQ(game().items.size(), 3u);
    EXPECT_EQ(soundCount("sound/graze.wav"), 1);

    fresh();
    // 5 becomes 4 in the ship's own count, so the ship is still invincible when the graze pass
    // comes.
    player->invincibleTimer = 5;
    game().AddEnemyShot(new TestShot("shot", player->x + 10.0f, player->y));
    step();
    EXPECT_EQ(game().grazeCount, 0);
    EXPECT_TRUE(game().items.empty());
    EXPECT_EQ(soundCount("sound/graze.wav"), 0);
}

struct PickUp {
    // kind, bombs and lives set the case up; the next row holds the values expected after one step
    // from a fresh run. A null sound means that the pick-up is silent.
    int32_t kind;
    int32_t bombs, lives;
    int32_t score, gauge, pointValue, collected, bombsAfter, livesAfter;
    const char* sound;
};

TEST_F(CollisionTest, PickUpHasTheEffectOfItsKind) {
    // Bombs and lives each stop at 8, though the item is still used up and its sound still played.
    // Kind 9 changes nothing, so its row shows a fresh run's values: score 0, gauge 0, point value
    // 10000, none collected.
    const PickUp cases[] = {
        {0, 3, 2, 10000, 0, 10000, 1, 3, 2, "sound/item.wav"},
        {1, 3, 2, 0, 0, 10000, 0, 4, 2, "sound/power10.wav"},
        {1, 8, 2, 0, 0, 10000, 0, 8, 2, "sound/power10.wav"},
        {2, 3, 2, 0, 0, 10000, 0, 3, 3, "sound/power11.wav"},
        {2, 3, 8, 0, 0, 10000, 0, 3, 8, "sound/power11.wav"},
        {3, 3, 2, 10, 4, 10000, 0, 3, 2, nullptr},
        {4, 3, 2, 100, 2, 10000, 0, 3, 2, nullptr},
        {5, 3, 2, 0, 6, 10010, 0, 3, 2, nullptr},
        {6, 3, 2, 0, 3, 10100, 0, 3, 2, nullptr},
        {7, 3, 2, 200, 0, 10000, 0, 3, 2, nullptr},
        {8, 3, 2, 400, 0, 10005, 0, 3, 2, nullptr},
        {9, 3, 2, 0, 0, 10000, 0, 3, 2, nullptr},
    };
    for (const PickUp& c : cases) {
        SCOPED_TRACE("kind " + std::to_string(c.kind) + ", bombs " + std::to_string(c.bombs) +
                     ", lives " + std::to_string(c.lives));
        fresh();
        player->bombs = c.bombs;
        player->lives = c.lives;
        game().AddItem(new TestItem("item", player->x + 5.0f, player->y, c.kind, 8.0f));
        step();
        EXPECT_TRUE(game().items.empty()) << "taken and deleted";
        EXPECT_EQ(game().score, c.score);
        EXPECT_EQ(game().hiScore, c.score);
        EXPECT_EQ(game().dreamGauge, c.gauge);
        EXPECT_EQ(game().pointItemValue, c.pointValue);
        EXPECT_EQ(game().itemsCollected, c.collected);
        EXPECT_EQ(player->bombs, c.bombsAfter);
        EXPECT_EQ(player->lives, c.livesAfter);
        // The whole log is compared, so a second or unexpected sound fails the case as well as a
        // missing one.
        EXPECT_EQ(ScreenTesting::Sounds(),
                  c.sound ? std::vector<std::string>{c.sound} : std::vector<std::string>{});
    }
}

TEST_F(CollisionTest, ScoreSaturatesAndTheHighScoreFollows) {
    struct Case {
        const char* name;
        int32_t score, hiScore, pointValue;
        int32_t scoreAfter, hiScoreAfter;
    } cases[] = {
        {"below the high score", 100, 50000, 10000, 10100, 50000},
        {"past the high score", 45000, 50000, 10000, 55000, 55000},
        {"past 2^31 - 1", 2147480000, 2147480000, 10000, 2147483647, 2147483647},
    };
    // A kind 0 item adds pointItemValue. In the last case only 3647 points remain below the 32-bit
    // limit, so adding 10000 stops at 2147483647 instead of overflowing.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        fresh();
        game().score = c.score;
        game().hiScore = c.hiScore;
        game().pointItemValue = c.pointValue;
        game().AddItem(new TestItem("item", player->x, player->y, 0, 8.0f));
        step();
        EXPECT_EQ(game().score, c.scoreAfter);
        EXPECT_EQ(game().hiScore, c.hiScoreAfter);
    }
}

TEST_F(CollisionTest, NothingIsPickedUpWhileDying) {
    // The timer is still running after this one step. The item lies on the ship and would
    // otherwise be worth its full point value.
    player->deathTimer = 5;
    game().AddItem(new TestItem("item", player->x, player->y, 0, 8.0f));
    step();
    EXPECT_EQ(game().items.size(), 1u);
    EXPECT_EQ(game().score, 0);
}

TEST_F(CollisionTest, PiercingShotHitsTheBossAndEveryEnemyAPlainOneTheFirstOnly) {
    struct Case {
        const char* name;
        bool piercing, withBoss;
        int32_t bossHp, firstHp, secondHp;
        bool shotLeft;
    } cases[] = {
        {"piercing", true, true, 98, 98, 98, true},
        {"plain, boss first", false, true, 98, 100, 100, false},
        {"plain, first enemy only", false, false, 0, 98, 100, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        fresh();
        // The boss and both enemies stand on the same spot, so only the order of the tests decides
        // who is hit: the boss first, then the enemies in the order they were added. bossHp is not
        // read when there is no boss.
        TestBoss* boss = c.withBoss ? addBoss(100, 10.0f, kOx, kOy) : nullptr;
        auto* first = new TestEnemy("first", 100, kOx, kOy, 10.0f);
        auto* second = new TestEnemy("second", 100, kOx, kOy, 10.0f);
        game().AddEnemy(first);
        game().AddEnemy(second);
        auto* shot = new TestPShot("shot", kOx, kOy, 2, 5.0f);
        shot->piercing = c.piercing;
        game().AddPlayerShot(shot);
        step();
        if (boss) {
            EXPECT_EQ(boss->hp, c.bossHp);
        }
        EXPECT_EQ(first->hp, c.firstHp);
        EXPECT_EQ(second->hp, c.secondHp);
        // A plain shot is removed by its first hit and so cannot reach the next target; a piercing
        // one deals its 2 to each of them and stays listed.
        EXPECT_EQ(game().playerShots.size(), c.shotLeft ? 1u : 0u);
    }
}

TEST_F(CollisionTest, BombsDamageEveryStepAndTurnCancellableShotsIntoItems) {
    // 1000 hit points outlast the 60 damage of the thirty steps, so the enemy pointer is still
    // good at the end.
    auto* enemy = new TestEnemy("enemy", 1000, kOx, kOy, 10.0f);
    game().AddEnemy(enemy);
    game().AddEnemyShot(new TestShot("cancellable", kOx + 5.0f, kOy));
    game().AddEnemyShot(new TestShot("uncancellable", kOx - 5.0f, kOy, true));
    game().AddBomb(new TestBomb("bomb", kOx, kOy, 2, 20.0f));
    step();
    ASSERT_EQ(game().enemyShots.size(), 1u);
    EXPECT_TRUE(game().enemyShots.front()->uncancellable);
    const auto sevens = std::count_if(game().items.begin(), game().items.end(),
                                      [](Qor::Item* i) { return i->kind == 7; });
    // Must hold before the search below is dereferenced, since find_if would return end() if there
    // were no such item.
    ASSERT_EQ(sevens, 1);
    const Qor::Item* seven = *std::find_if(game().items.begin(), game().items.end(),
                                           [](Qor::Item* i) { return i->kind == 7; });
    EXPECT_EQ(seven->x, kOx + 5.0f);
    EXPECT_EQ(seven->ay, 0.0f);
    // One step has already been run, so 29 more make the 30 that the damage is counted over.
    for (int i = 1; i < 30; ++i)
        step();
    EXPECT_EQ(enemy->hp, 1000 - 30 * 2);
    EXPECT_EQ(game().bombs.size(), 1u) << "never used up";
}

TEST_F(CollisionTest, BossKilledByAShotIsReplacedAtTheEndOfTheStep) {
    // The lambda captures nothing, so it converts to the plain function pointer that addBoss
    // takes. The cast fixes its return type as STGScene*, which that conversion needs.
    TestBoss* boss = addBoss(1, 10.0f, kOx, kOy, [] {
        return static_cast<Qor::STGScene*>(new TestBoss(50, 10.0f, kOx, kOy));
    });
    game().AddPlayerShot(new TestPShot("shot", kOx, kOy, 1, 5.0f));
    game().AddBomb(new TestBomb("bomb", kOx, kOy, 5, 20.0f));
    // Cleared after the set-up so that the log holds this step's entries alone, whose order is
    // compared exactly.
    Log().clear();
    step();
    EXPECT_EQ(Log(), (std::vector<std::string>{"boss move", "shot", "boss"}));
    ASSERT_NE(game().scene, nullptr);
    // The old pointer is only compared, not followed, because its phase has been replaced by now.
    EXPECT_NE(game().scene, static_cast<Qor::STGScene*>(boss));
    EXPECT_EQ(game().boss, game().scene) << "boss follows the new phase";
    // The shot's 1 damage finishes the first phase and the bomb's 5 falls in the same step. Had
    // the new phase been in place already, it would stand at 45.
    EXPECT_EQ(game().boss->hp, 50) << "the bomb of that step did not reach the new phase";
}

} // namespace
