// The needles of the two needle phases: nothing hits them and they hit nothing, and they leave
// with their phase, without explosions, their bullets staying.
#include "game/bosses/boss2/Boss2NeedlePhase.h"

#include <gtest/gtest.h>

#include <set>
#include <string>
#include <vector>

#include "game/engine/SimpleShot.h"
#include "tests/game/bosses/PhaseRunner.h"
#include "tests/game/bosses/boss2/Boss2TestSupport.h"
#include "tests/game/engine/PlayTestSupport.h"

namespace {

using PhaseTesting::PhaseOptions;
using PhaseTesting::PhaseRunner;

struct Case {
    const char* phase;
    int32_t hp;
    size_t needles;
    // Steps in which the needles are out and no bullet is near them.
    int32_t quietFrom, quietTo;
    // The step after a needle volley: no bullet of it can have left the field.
    int32_t kill;
    const char* next;
};
const Case kCases[] = {{"Boss2_2", 1800, 12, 30, 50, 63, "Boss2_3"},
                       {"Boss2_6", 2400, 2, 90, 120, 131, "Boss2_fin"}};

std::vector<Qor::Boss2Needle*> needlesOf(PhaseRunner& runner) {
    return Boss2Testing::OfClass<Qor::Boss2Needle>(runner.Game().enemies);
}

// The player's shots fly through, a bomb does nothing, and the ship sits on one unharmed.
TEST(Boss2NeedlePhaseTest, NeedlesCannotBeHitAndHitNothing) {
    for (const Case& c : kCases) {
        SCOPED_TRACE(c.phase);
        PhaseRunner runner(c.phase, PhaseOptions{.untouchable = false});
        ASSERT_TRUE(runner.RunTo(c.quietFrom));
        const std::vector<Qor::Boss2Needle*> needles = needlesOf(runner);
        ASSERT_EQ(needles.size(), c.needles);
        const Qor::Boss2Needle* needle = needles[0];
        auto* shot = new PlayTesting::TestPShot("shot", needle->x, needle->y, 50);
        runner.Game().AddPlayerShot(shot);
        auto* bomb = new PlayTesting::TestBomb("bomb", needle->x, needle->y, 40, 10.0f);
        runner.Game().AddBomb(bomb);
        for (int32_t step = c.quietFrom; step < c.quietTo; ++step) {
            runner.Pin({needle->x, needle->y});
            ASSERT_TRUE(runner.Step());
        }
        EXPECT_TRUE(shot->alive) << "flew through";
        bomb->Erase();
        for (const Qor::Boss2Needle* n : needlesOf(runner))
            EXPECT_EQ(n->hp, 1000);
        EXPECT_EQ(runner.Game().player->deathTimer, 0);
    }
}

// The alive needle bullets of the run.
std::set<const Qor::Shot*> needleBullets(PhaseRunner& runner) {
    std::set<const Qor::Shot*> found;
    for (const Qor::Shot* shot : runner.Game().enemyShots) {
        const auto* simple = dynamic_cast<const Qor::SimpleShot*>(shot);
        if (shot->alive && simple && simple->bulletKind == 158) found.insert(shot);
    }
    return found;
}

// Killed with needle bullets in flight, the phase takes its needles along in that scene change
// without an explosion; the bullets fly on until the next phase's first clear. Two needles
// erased and deleted in the step before the kill leave records that name nothing.
TEST(Boss2NeedlePhaseTest, KillingThePhaseRemovesItsNeedles) {
    for (const Case& c : kCases) {
        for (bool orphans : {false, true}) {
            SCOPED_TRACE(std::string(c.phase) + (orphans ? " with orphaned records" : ""));
            PhaseRunner runner(c.phase);
            ASSERT_TRUE(runner.RunTo(c.kill - 2));
            if (orphans) {
                needlesOf(runner)[0]->Erase();
                needlesOf(runner)[1]->Erase();
            }
            ASSERT_TRUE(runner.Step());
            ASSERT_EQ(needlesOf(runner).size(), c.needles - (orphans ? 2 : 0));
            const std::set<const Qor::Shot*> bullets = needleBullets(runner);
            EXPECT_EQ(bullets.empty(), needlesOf(runner).empty());
            runner.Kill(c.hp);
            ASSERT_TRUE(runner.Step());
            ASSERT_EQ(runner.SceneName(), c.next);
            for (const Qor::Boss2Needle* needle : needlesOf(runner))
                EXPECT_FALSE(needle->alive);
            const size_t closing = c.next == std::string("Boss2_fin") ? 1 : 0;
            EXPECT_EQ(runner.SpawnsAt(runner.Steps(), "Qor::EnemyVanishEffect").size(), closing);
            EXPECT_EQ(needleBullets(runner), bullets);
            ASSERT_TRUE(runner.Step());
            EXPECT_TRUE(needlesOf(runner).empty());
            EXPECT_TRUE(needleBullets(runner).empty()) << "the next scene's first clear";
        }
    }
}

} // namespace
