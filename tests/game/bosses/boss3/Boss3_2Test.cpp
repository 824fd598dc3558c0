// The final boss's second phase: where each hanging bullet of the four layouts goes, which start
// off the field, when they drift and where, and the length of a cycle.
#include "game/bosses/boss3/Boss3_2.h"

#include <gtest/gtest.h>

#include <set>
#include <string>
#include <utility>
#include <vector>

#include "tests/game/bosses/boss3/Boss3TestSupport.h"
#include "tests/game/engine/PlayTestSupport.h"

namespace {

using namespace Boss3Testing;
using PhaseTesting::PhaseOptions;
using PhaseTesting::PhaseRunner;
using PhaseTesting::Spawn;
using degShot = Qor::Boss3_2Classes::degShot;

constexpr char kPending[] = "Qor::DelayEffect";
constexpr char kDegShot[] = "Qor::Boss3_2Classes::degShot";
// The first bullet of the first layout, as the phase becomes vulnerable.
constexpr int32_t kFirst = 61;

// The pending bullets of the first cycle, placed one a step from step 61, n a sweep.
std::vector<Spawn> firstCycle(PhaseRunner& runner, int32_t n) {
    std::vector<Spawn> placed;
    for (const Spawn& s : runner.spawns)
        if (s.added.type == kPending && s.added.step < kFirst + 4 * (3 * n + 15))
            placed.push_back(s);
    return placed;
}

// n = 30: rows across at 144, back at 288, across at 432; columns down at 128, up at 256, down at
// 384; diagonals 200 apart, rising to the right, then falling. Integer divisions.
TEST(Boss3_2Test, EachLayoutPlacesItsThreeSweeps) {
    struct Case {
        int32_t layout, sweep, m;
        float x, y;
    };
    const Case cases[] = {
        {1, 0, 1, 17, 144},  {1, 0, 30, 512, 144}, {1, 1, 1, 509, 288},  {1, 1, 30, 14, 288},
        {1, 2, 7, 119, 432}, {2, 0, 1, 128, 19},   {2, 0, 30, 128, 576}, {2, 1, 1, 256, 556},
        {2, 1, 30, 256, 0},  {2, 2, 11, 384, 211}, {3, 0, 1, 494, -181}, {3, 0, 30, 0, 376},
        {3, 1, 7, 119, 441}, {3, 2, 30, 0, 776},   {4, 0, 1, 17, 219},   {4, 0, 30, 512, 776},
        {4, 1, 7, 392, 441}, {4, 2, 1, 17, -181},  {4, 2, 24, 409, 260},
    };
    PhaseRunner runner("Boss3_2");
    ASSERT_TRUE(runner.RunTo(kFirst + 4 * 105));
    const std::vector<Spawn> placed = firstCycle(runner, 30);
    ASSERT_EQ(placed.size(), 360u);
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.layout) + "/" + std::to_string(c.sweep) + " m " +
                     std::to_string(c.m));
        const size_t i = size_t((c.layout - 1) * 90 + c.sweep * 30 + c.m - 1);
        const Spawn& s = placed[i];
        EXPECT_EQ(s.added.step, kFirst + (c.layout - 1) * 105 + c.sweep * 30 + c.m - 1);
        EXPECT_EQ(s.added.x, c.x);
        EXPECT_EQ(s.added.y, c.y);
        EXPECT_EQ(s.kind, 47);
        EXPECT_EQ(s.delay, 15);
        EXPECT_NEAR(Turn(90.0f, s.heading), 0.0f, 1e-4f);
    }
}

// Bullets of the lines 200 pixels off the main diagonal that start beyond the removal box go
// in their first step: with n = 30, m 1 to 7 of the upper line and 24 to 30 of the lower; every
// bullet of the rows, the columns and the main diagonals stays.
TEST(Boss3_2Test, TheOuterDiagonalsLoseTheirEndsOffTheField) {
    PhaseRunner runner("Boss3_2");
    std::set<std::pair<float, float>> survived;
    PlayTesting::StepCallbacks().push_back([&](Qor::GamePanel& game) {
        for (degShot* shot : ShotsOf<degShot>(game))
            if (shot->frame == 1) survived.insert({shot->x, shot->y});
    });
    ASSERT_TRUE(runner.RunTo(kFirst + 4 * 105 + 20));
    const std::vector<Spawn> placed = firstCycle(runner, 30);
    ASSERT_EQ(placed.size(), 360u);
    for (size_t i = 0; i < placed.size(); ++i) {
        const int32_t layout = int32_t(i / 90) + 1;
        const int32_t sweep = int32_t(i % 90 / 30);
        const int32_t m = int32_t(i % 30) + 1;
        const bool upper = (layout == 3 && sweep == 0) || (layout == 4 && sweep == 2);
        const bool lower = (layout == 3 && sweep == 2) || (layout == 4 && sweep == 0);
        const bool removed = (upper && m <= 7) || (lower && m >= 24);
        EXPECT_EQ(survived.count({placed[i].added.x, placed[i].added.y}), removed ? 0u : 1u)
            << layout << "/" << sweep << " m " << m;
    }
}

// A bullet hangs for its 15 pending steps and 80 more, and moves from the 96th step after its
// placement at 1 pixel a step, drawn pointing down all along: m 10, 20 and 30 of a row go down,
// left and up; in the middle sweep each takes the one draw made before it.
TEST(Boss3_2Test, EachBulletDriftsOffNinetyFiveStepsAfterItsPlacement) {
    PhaseRunner runner("Boss3_2");
    struct Case {
        int32_t m;
        float vx, vy;
    };
    const Case cases[] = {{10, 0.0f, 1.0f}, {20, -1.0f, 0.0f}, {30, 0.0f, -1.0f}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.m);
        const int32_t placedAt = kFirst + c.m - 1;
        ASSERT_TRUE(runner.RunTo(placedAt + 94));
        degShot* shot = nullptr;
        for (degShot* s : ShotsOf<degShot>(runner.Game()))
            if (s->x == float(512 * c.m / 30) && s->y == 144.0f) shot = s;
        ASSERT_TRUE(shot);
        EXPECT_EQ(runner.SpawnsAt(placedAt + 14, kDegShot).size(), 1u) << "handed over";
        EXPECT_EQ(shot->frame, 80);
        EXPECT_NEAR(shot->vx, c.vx, 1e-6f);
        EXPECT_NEAR(shot->vy, c.vy, 1e-6f);
        ASSERT_TRUE(runner.Step());
        EXPECT_NEAR(shot->x, float(512 * c.m / 30) + c.vx, 1e-5f);
        EXPECT_NEAR(shot->y, 144.0f + c.vy, 1e-5f);
        EXPECT_EQ(shot->heading.GetRadians(), Qor::Angle(90.0f).GetRadians());
    }
    for (int32_t step = kFirst; step < kFirst + 30; ++step)
        EXPECT_EQ(runner.At(step).draws, 0) << step;
    for (int32_t step = kFirst + 30; step < kFirst + 60; ++step)
        EXPECT_EQ(runner.At(step).draws, 1) << step;
}

// A layout takes 3n steps and a cycle 3n + 15: the layouts start every 105, 117 or 129 steps,
// one shot11 a step while a sweep runs.
TEST(Boss3_2Test, ACycleTakesThreeSweepsAndAWaitPerLayout) {
    for (int32_t d = 0; d < 3; ++d) {
        SCOPED_TRACE(d);
        const int32_t n = 30 + 4 * d;
        const int32_t cycle = 3 * n + 15;
        PhaseRunner runner("Boss3_2", PhaseOptions{.difficulty = d});
        ASSERT_TRUE(runner.RunTo(kFirst + 5 * cycle - 1));
        std::vector<int32_t> starts;
        int32_t last = -1;
        for (const Spawn& s : runner.spawns) {
            if (s.added.type != kPending) continue;
            if (s.added.step != last + 1) starts.push_back(s.added.step);
            last = s.added.step;
        }
        std::vector<int32_t> expected;
        for (int32_t k = 0; k < 5; ++k)
            expected.push_back(kFirst + k * cycle);
        EXPECT_EQ(starts, expected);
        EXPECT_EQ(runner.scene.StepsHeard("sound/shot11.wav").size(), size_t(5 * 3 * n));
    }
}

} // namespace
