// The eye's last phase: the ring of pairs that part at age 50, and the two fan volleys of one
// random turn.
#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "game/bosses/midboss1/BossH1_4.h"
#include "tests/game/bosses/PhaseRunner.h"

namespace {

using PhaseTesting::PhaseRunner;
using PhaseTesting::Spawn;

// Runs the phase on three difficulties and checks what it spawned and how its pairs move. One
// runner per difficulty goes forward to steps 61, 91 and 110, and each step's records are read
// once it is reached. The first volley, kept from step 61, is the reference for the second.
// Headings are compared through a wrapped difference, so a full turn between them counts as none.
float degrees(Qor::Angle a) {
    return a.GetRadians() * (180.0f / Qor::kPi);
}

// Degrees from b to a, in -180..180.
float turn(float a, float b) {
    return std::remainder(a - b, 360.0f);
}

TEST(BossH1_4Test, PairsPartAndFansTurnFifteenDegrees) {
    struct Case {
        int32_t difficulty;
        size_t pairs, fans;
    };
    for (const Case& c : {Case{0, 36, 12}, Case{1, 40, 16}, Case{2, 50, 20}}) {
        SCOPED_TRACE(c.difficulty);
        PhaseRunner runner("BossH1_4", {.difficulty = c.difficulty});
        ASSERT_TRUE(runner.RunTo(61));
        const std::vector<Spawn> ring = runner.SpawnsAt(61, "Qor::BossH1_4Classes::Chn");
        ASSERT_EQ(ring.size(), 2 * c.pairs);
        for (size_t i = 0; i < ring.size(); ++i) {
            EXPECT_EQ(ring[i].kind, 162);
            // Two neighbours share one heading, hence i / 2: with 36 pairs, entries 0 and 1 head
            // to 0 degrees, 2 and 3 to 10.
            EXPECT_NEAR(turn(ring[i].heading, 360.0f * float(i / 2) / c.pairs), 0.0f, 1e-3f);
        }
        const std::vector<Spawn> first = runner.SpawnsAt(61, "", true);
        ASSERT_EQ(first.size(), 5 * c.fans);
        EXPECT_EQ(runner.At(61).draws, 1);
        ASSERT_TRUE(runner.RunTo(91));
        const std::vector<Spawn> second = runner.SpawnsAt(91, "", true);
        ASSERT_EQ(second.size(), first.size());
        EXPECT_EQ(runner.At(91).draws, 0) << "the same r";
        for (size_t i = 0; i < first.size(); ++i) {
            EXPECT_EQ(first[i].kind, 42);
            EXPECT_EQ(first[i].delay, 10);
            EXPECT_EQ(first[i].speed, 1.7f);
            // i - i % 5 is the first shot of the same group of five: shot 7 is measured from shot
            // 5 and lies 4 degrees on.
            EXPECT_NEAR(turn(first[i].heading, first[i - i % 5].heading), 2.0f * float(i % 5),
                        1e-3f);
            EXPECT_NEAR(turn(second[i].heading, first[i].heading), 15.0f, 1e-3f) << i;
        }
        ASSERT_TRUE(runner.RunTo(110));
        size_t parted = 0;
        for (Qor::Shot* shot : runner.Game().enemyShots) {
            auto* chn = dynamic_cast<Qor::BossH1_4Classes::Chn*>(shot);
            // A pair added in step 61 has frame 1 there, so it reaches 50 in step 110, the step it
            // parts.
            if (!chn || chn->frame != 50) continue;
            ++parted;
            const float drawn = degrees(chn->heading);
            EXPECT_NEAR(turn(degrees(chn->travel), drawn), chn->turnMode == 1 ? 60.0f : -60.0f,
                        1e-3f);
            EXPECT_NEAR(std::hypot(chn->vx, chn->vy), 1.4f, 1e-5f);
            EXPECT_NEAR(turn(std::atan2(chn->vy, chn->vx) * 180.0f / Qor::kPi, drawn),
                        chn->turnMode == 1 ? 60.0f : -60.0f, 1e-3f);
        }
        EXPECT_EQ(parted, 2 * c.pairs);
    }
}

} // namespace
