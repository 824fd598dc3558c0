// The state hash of a run: every simulation field it covers changes it, and hashing changes
// nothing.
#include <gtest/gtest.h>

#include <cmath>
#include <iterator>
#include <string>

#include "PlayTestSupport.h"
#include "game/engine/StateHash.h"

namespace {

using namespace PlayTesting;

class StateHashTest : public PlayTest {};

// A plain function pointer is enough because the changes capture nothing; each works only on the
// run it is given.
struct Change {
    const char* name;
    void (*apply)(Qor::GamePanel& game);
};

// Needs at least two enemy shots, since it dereferences the second without a check. The sample run
// has exactly two.
Qor::Shot* secondShot(Qor::GamePanel& game) {
    return *std::next(game.enemyShots.begin());
}

// The same run every time: the same clock, two shots and an enemy.
Vesk::Ptr<Qor::GamePanel> sampleRun() {
    Vesk::Ptr<Qor::GamePanel> run = NewRun(1, 2);
    run->AddEnemyShot(new TestShot("a", 100.0f, 200.0f));
    run->AddEnemyShot(new TestShot("b", 300.0f, 250.0f));
    run->AddEnemy(new TestEnemy("enemy", 10, 50.0f, 60.0f));
    return run;
}

TEST_F(StateHashTest, EveryFieldChangeChangesTheHash) {
    // Some of these would slip past a comparison of values: -0 and +0 compare equal, and one ulp
    // is the smallest step a float can take. The hash has to follow the bits and the order of the
    // list.
    const Change changes[] = {
        {"an extra draw", [](Qor::GamePanel& game) { game.NextUniform(); }},
        {"x one ulp off",
         [](Qor::GamePanel& game) {
             Qor::Shot* shot = secondShot(game);
             shot->x = std::nextafter(shot->x, 1000.0f);
         }},
        {"-0 for +0", [](Qor::GamePanel& game) { secondShot(game)->vx = -0.0f; }},
        {"two shots swapped", [](Qor::GamePanel& game) { game.enemyShots.reverse(); }},
        {"an erased flag", [](Qor::GamePanel& game) { secondShot(game)->alive = false; }},
        {"the enemy's hp", [](Qor::GamePanel& game) { game.enemies.front()->hp = 9; }},
        {"the ship's bombs", [](Qor::GamePanel& game) { game.player->bombs = 2; }},
        {"the scene's frame", [](Qor::GamePanel& game) { game.scene->frame = 1; }},
        {"the graze count", [](Qor::GamePanel& game) { game.grazeCount = 1; }},
    };
    std::string baseLog;
    const uint64_t base = Qor::HashState(*sampleRun(), &baseLog);
    for (const Change& c : changes) {
        SCOPED_TRACE(c.name);
        // A fresh run for each case keeps the changes apart, so a differing hash can come only
        // from this one.
        Vesk::Ptr<Qor::GamePanel> run = sampleRun();
        c.apply(*run);
        std::string log;
        EXPECT_NE(Qor::HashState(*run, &log), base);
        EXPECT_NE(FirstDifference(baseLog, log), "") << "the log names the field";
    }
}

TEST_F(StateHashTest, HashingChangesNothing) {
    Vesk::Ptr<Qor::GamePanel> run = sampleRun();
    // A copy of the whole generator, compared again after hashing: a single number drawn on the
    // way would change it and all later play.
    const std::mt19937 rng = run->rng;
    std::string log;
    const uint64_t first = Qor::HashState(*run, &log);
    EXPECT_EQ(Qor::HashState(*run), first) << "with or without the log";
    EXPECT_EQ(run->rng, rng);
    EXPECT_EQ(run->uniformDraws, 0u);
    EXPECT_EQ(Qor::HashState(*sampleRun()), first) << "a run built the same way";
    // The log gives a float both as a number and as its bits, so two values that print alike can
    // still be told apart.
    EXPECT_NE(log.find("x 300 (0x43960000)"), std::string::npos) << log;
}

} // namespace
