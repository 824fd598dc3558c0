// The final boss's fifth phase: the two counter-turning spirals of a volley, and the swing across
// the middle every 20th volley.
#include "game/bosses/boss3/Boss3_5.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "tests/game/bosses/boss3/Boss3TestSupport.h"

namespace {

using namespace Boss3Testing;
using PhaseTesting::PhaseOptions;
using PhaseTesting::PhaseRunner;
using PhaseTesting::Spawn;

// At scene frame 61: the first spiral's arms at A = 73.2 advanced in place by 0, 90, 180 and 270
// (A, A + 90, A + 270, A + 540), d + 2 shots of kind 98 fanned +5 and 0.5 faster each; then the
// second's at B = -91.5 likewise, kind 101, fanned -5 from 2.0. Every 6 steps, no draw.
TEST(Boss3_5Test, AVolleyIsTwoSpiralsOfFourArms) {
    for (int32_t d = 0; d < 3; ++d) {
        SCOPED_TRACE(d);
        PhaseRunner runner("Boss3_5", PhaseOptions{.difficulty = d});
        ASSERT_TRUE(runner.RunTo(73));
        const size_t n = size_t(d + 2);
        const std::vector<Spawn> volley = runner.SpawnsAt(61, "Qor::AngleShot");
        ASSERT_EQ(volley.size(), 8 * n);
        const float arms[] = {0.0f, 90.0f, 270.0f, 540.0f};
        for (size_t k = 0; k < volley.size(); ++k) {
            const bool first = k < 4 * n;
            const size_t arm = (k / n) % 4;
            const float i = float(k % n);
            const float base = first ? 73.2f : -91.5f;
            const float fan = first ? 5.0f * i : -5.0f * i;
            EXPECT_NEAR(volley[k].heading, base + arms[arm] + fan, 2e-3f) << k;
            EXPECT_EQ(volley[k].kind, first ? 98 : 101) << k;
            EXPECT_EQ(volley[k].speed, (first ? 2.5f : 2.0f) + 0.5f * i) << k;
        }
        EXPECT_EQ(runner.SpawnsAt(67, "Qor::AngleShot").size(), 8 * n);
        EXPECT_EQ(runner.SpawnsAt(73, "Qor::AngleShot").size(), 8 * n);
        for (int32_t s = 62; s < 67; ++s)
            EXPECT_TRUE(runner.SpawnsAt(s).empty()) << s;
        EXPECT_EQ(runner.At(61).draws, 0);
    }
}

// After the 21st volley and then every 20th, in the step of the next volley and before it: 70
// to 130 pixels across the middle line, left from x 270 on; up to 30 pixels, up from y 110 on;
// in 80 steps.
TEST(Boss3_5Test, SwingsAcrossTheMiddleEvery120Steps) {
    struct Case {
        float x, y;
        float dx, dy;
    };
    const Case cases[] = {{270.0f, 120.0f, -70.0f, -30.0f}, {269.99f, 109.99f, 70.0f, 30.0f}};
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.x) + ", " + std::to_string(c.y));
        PhaseRunner runner("Boss3_5");
        ASSERT_TRUE(runner.RunTo(186));
        runner.Boss()->x = c.x;
        runner.Boss()->y = c.y;
        runner.ForceDraws({0.0f, 1.0f});
        ASSERT_TRUE(runner.RunTo(307));
        EXPECT_EQ(runner.At(186).draws, 0);
        EXPECT_EQ(runner.At(187).draws, 2);
        EXPECT_EQ(runner.SpawnsAt(187, "Qor::AngleShot").size(), 16u);
        EXPECT_NEAR(runner.At(266).x, c.x + c.dx, 1e-3f);
        EXPECT_NEAR(runner.At(266).y, c.y + c.dy, 1e-3f);
        for (int32_t s = 188; s < 307; ++s)
            ASSERT_EQ(runner.At(s).draws, 0) << s;
        EXPECT_EQ(runner.At(307).draws, 2);
    }
}

} // namespace
