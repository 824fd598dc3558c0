// The first phase of the stage-2 mid-boss: the bullets that bounce once off the field's sides.
#include "game/bosses/midboss2/BossH2_1.h"

#include <gtest/gtest.h>

#include <cmath>
#include <set>
#include <typeinfo>

#include "tests/game/bosses/PhaseRunner.h"
#include "tests/game/engine/PlayTestSupport.h"
#include "tests/game/engine/ShotTestSupport.h"

namespace {

using namespace PlayTesting;
using GraphicsTesting::RecordingImage;
using PhaseTesting::PhaseRunner;
using PhaseTesting::Point;
using Qor::BossH2_1Classes::BoundShot;

// Checks the bouncing bullet on its own and then the phase that fires it. The single-bullet tests
// update a shot by hand and watch the run's enemy list, where a bounce shows as one more entry
// while the old shot dies. The phase tests let a runner step the whole scene and read its spawn
// records, or draw the boss into a recording image to see which cell it uses.
constexpr char kBoundShot[] = "Qor::BossH2_1Classes::BoundShot";

class BossH2_1Test : public RunTest {};

TEST_F(BossH2_1Test, ABoundShotPastASideIsMirroredOnceAndItsCopyNeverBounces) {
    const struct {
        const char* name;
        float x, y, degrees;
        // Updates until it is replaced; 0: it never is.
        int32_t bounceAt;
        float bounceX;
    } cases[] = {
        {"right side", 520.0f, 300.0f, 0.0f, 4, 528.0f},
        {"left side", 20.0f, 300.0f, 180.0f, 4, 12.0f},
        {"bottom", 270.0f, 640.0f, 90.0f, 0, 0.0f},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        Qor::Angle heading(c.degrees);
        auto* shot = new BoundShot(heading, 2.0f, c.x, c.y);
        run->AddEnemyShot(shot);
        // Counted after the shot itself is added, so a bounce gives exactly listed + 1.
        const size_t listed = run->enemyShots.size();
        for (int32_t i = 1; i <= 10; ++i) {
            shot->Update();
            // Leaves before the size check, because this is the update that adds the copy.
            if (i == c.bounceAt) break;
            EXPECT_EQ(run->enemyShots.size(), listed) << "update " << i;
        }
        if (c.bounceAt == 0) {
            EXPECT_FALSE(shot->alive) << "left the field by the bottom";
            continue;
        }
        EXPECT_FALSE(shot->alive);
        ASSERT_EQ(run->enemyShots.size(), listed + 1);
        Qor::Shot* copy = run->enemyShots.back();
        // typeid compares the exact class, so a copy that was itself a BoundShot, and could bounce
        // again, would fail here. It also makes the cast below valid.
        ASSERT_EQ(typeid(*copy), typeid(Qor::XYShot));
        const auto& mirrored = static_cast<const Qor::XYShot&>(*copy);
        EXPECT_EQ(mirrored.x, c.bounceX) << "starts outside the side";
        EXPECT_EQ(mirrored.y, c.y);
        EXPECT_EQ(mirrored.vx, -shot->vx);
        EXPECT_EQ(mirrored.vy, shot->vy);
        EXPECT_EQ(mirrored.bulletKind, 169);
        // The copy needs about 264 updates at 2 units each to cross from 528 to 0; the limit of
        // 400 ends the loop if it never dies.
        for (int32_t i = 0; i < 400 && copy->alive; ++i)
            copy->Update();
        EXPECT_FALSE(copy->alive) << "crossed the far side and left";
        EXPECT_EQ(run->enemyShots.size(), listed + 1) << "never mirrored again";
    }
}

TEST_F(BossH2_1Test, ABoundShotKilledEarlierInTheStepOnlyMoves) {
    Qor::Angle heading(0.0f);
    BoundShot shot(heading, 2.0f, 525.0f, 300.0f);
    shot.alive = false;
    shot.Update();
    EXPECT_EQ(shot.x, 527.0f);
    EXPECT_TRUE(run->enemyShots.empty());
}

// From the 103rd step on, one fan every 200 steps, its volleys a step wait apart, each heading
// the aim of the fan's first step plus the offset, however the player moves meanwhile.
TEST(BossH2_1PhaseTest, FansSweepAroundTheAimOfTheirFirstStepEvery200Steps) {
    // The offsets lie evenly about the aim: 21 from -60 in steps of 6 end at +60, 41 from -80 in
    // steps of 4 at +80. perFan is offsets times speeds, as 21 * 2 = 42.
    const struct {
        int32_t difficulty;
        int32_t offsets, firstOffset, offsetStep, stepWait;
        size_t speeds;
        size_t perFan;
    } cases[] = {{0, 21, -60, 6, 5, 2, 42}, {1, 31, -60, 4, 4, 3, 93}, {2, 41, -80, 4, 3, 3, 123}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.difficulty);
        PhaseRunner runner("BossH2_1", {.difficulty = c.difficulty, .pin = Point{150.0f, 450.0f}});
        ASSERT_TRUE(runner.RunTo(103));
        // Moved once the first volley is out, so a later volley that aimed afresh would miss the
        // heading expected below.
        runner.Pin({400.0f, 300.0f});
        // One step short of 703, where a fourth fan would begin. The longest third fan ends in
        // step 503 + 120 = 623, so three whole fans are counted.
        ASSERT_TRUE(runner.RunTo(702));
        std::set<int32_t> expected;
        for (int32_t start : {103, 303, 503})
            for (int32_t i = 0; i < c.offsets; ++i)
                expected.insert(start + c.stepWait * i);
        std::set<int32_t> fired;
        size_t total = 0;
        for (const PhaseTesting::Spawn& s : runner.spawns) {
            if (s.added.type != kBoundShot) continue;
            fired.insert(s.added.step);
            ++total;
        }
        EXPECT_EQ(fired, expected);
        // The set above holds a step once however many shots it fired; the total catches missing
        // or extra ones.
        EXPECT_EQ(total, 3 * c.perFan);
        // The first fan, from (270, 100) toward the player where it stood in step 103.
        const float aim = std::atan2(350.0f, -120.0f) * 180.0f / Qor::kPi;
        for (int32_t i = 0; i < c.offsets; ++i) {
            const std::vector<PhaseTesting::Spawn> volley =
                runner.SpawnsAt(103 + c.stepWait * i, kBoundShot);
            ASSERT_EQ(volley.size(), c.speeds);
            const float want = aim + float(c.firstOffset + c.offsetStep * i);
            // The aim is about 108.9 degrees, so the last HARD offset wants 188.9. A heading
            // recorded as -171.1 is the same direction, and the remainder makes the difference 0.
            const float off = std::remainder(volley[0].heading - want, 360.0f);
            EXPECT_NEAR(off, 0.0f, 1e-3f) << "offset " << i;
        }
    }
}

// Drawn moving during its random move up to the step the move ends, standing from then on.
TEST(BossH2_1PhaseTest, TheMovingCellShowsUntilTheRandomMoveEnds) {
    PhaseRunner runner("BossH2_1");
    auto sheet = Vesk::MakePtr<RecordingImage>(128, 64);
    const auto cellAt = [&](int32_t step) {
        EXPECT_TRUE(runner.RunTo(step));
        // The temporary context lives until the end of this statement, long enough for the draw.
        runner.Boss()->DrawBoss(ShotTesting::NewContext().get());
        return sheet->calls.back().vertices[0].u * 128.0f;
    };
    // The boss must exist before its picture can be swapped for the recording one.
    runner.RunTo(1);
    static_cast<Qor::BossH2_1*>(runner.Boss())->pumpkin = sheet;
    EXPECT_EQ(cellAt(242), 0.0f) << "standing while it fires";
    EXPECT_EQ(cellAt(243), 32.0f) << "from the middle line to the right";
    EXPECT_EQ(cellAt(301), 32.0f);
    EXPECT_EQ(cellAt(302), 0.0f);
}

} // namespace
