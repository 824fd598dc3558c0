// The final boss's seventh phase: the ring bullet that lays a mine every 45 steps of its age up to
// 300, and the mine that fires three shots at the player at age 60 and is gone.
#include <gtest/gtest.h>

#include <vector>

#include "game/bosses/boss3/Boss3_7.h"
#include "game/engine/Player.h"
#include "tests/game/bosses/boss3/QuietField.h"

namespace {

using namespace Boss3Testing;
namespace B7 = Qor::Boss3_7Classes;

class Boss3_7Test : public QuietField {};

TEST_F(Boss3_7Test, TheRingBulletLaysAMineEvery45StepsOfAgeUpTo300) {
    for (const bool erased : {false, true}) {
        SCOPED_TRACE(erased ? "erased at age 100" : "alive");
        start(1);
        B7::DivShot shot(Qor::Angle(0.0f), -40.0f, 300.0f);
        EXPECT_EQ(shot.bulletKind, 58);
        EXPECT_EQ(DegreesOf(shot.heading), 0.0);
        std::vector<int32_t> laid;
        while (shot.frame < 400) {
            if (erased && shot.frame == 100) shot.Erase();
            const size_t before = ShotsOf<B7::DriShot>(*run).size();
            shot.Update();
            const auto mines = ShotsOf<B7::DriShot>(*run);
            if (mines.size() == before) continue;
            laid.push_back(shot.frame);
            EXPECT_EQ(mines.back()->x, shot.x);
            EXPECT_EQ(mines.back()->vx, 0.0f);
            EXPECT_EQ(mines.back()->bulletKind, 38);
        }
        const std::vector<int32_t> expected =
            erased ? std::vector<int32_t>{45, 90}
                   : std::vector<int32_t>{45, 90, 135, 180, 225, 270};
        EXPECT_EQ(laid, expected);
    }
}

TEST_F(Boss3_7Test, TheMineFiresThreeShotsAtThePlayerAtAge60AndIsGone) {
    for (const bool erased : {false, true}) {
        SCOPED_TRACE(erased ? "erased at age 59" : "alive");
        start(0);
        run->player->x = 100.0f;
        run->player->y = 300.0f;
        B7::DriShot mine(100.0f, 200.0f);
        age(mine, 59);
        EXPECT_TRUE(Pending(*run).empty());
        EXPECT_TRUE(mine.alive);
        if (erased) mine.Erase();
        age(mine, 60);
        EXPECT_FALSE(mine.alive);
        const auto shots = Pending(*run);
        ASSERT_EQ(shots.size(), erased ? 0u : 3u);
        for (size_t k = 0; k < shots.size(); ++k) {
            auto* pending = static_cast<Qor::AngleShot*>(shots[k]->shot);
            EXPECT_EQ(pending->bulletKind, 38);
            EXPECT_EQ(pending->speed, 1.2f);
            EXPECT_EQ(shots[k]->frames, 12);
            EXPECT_NEAR(DegreesOf(pending->heading), 90.0 + 120.0 * double(k), 1e-4);
        }
    }
}

} // namespace
