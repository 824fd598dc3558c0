// The last phase of the stage-2 mid-boss: knife-layers and the knives they leave, which spin up
// and fire at the player when their count runs out.
#include "game/bosses/midboss2/BossH2_4.h"

#include <gtest/gtest.h>

#include <cmath>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "game/app/data/SoundHelpers.h"
#include "game/engine/DelayEffect.h"
#include "tests/game/app/ScreenTestSupport.h"
#include "tests/game/bosses/PhaseRunner.h"
#include "tests/game/engine/PlayTestSupport.h"

namespace {

using namespace PlayTesting;
using namespace Qor::BossH2_4Classes;

class BossH2_4Test : public RunTest {};

// The knives a layer has handed to the delay layer, by their counts.
std::vector<int32_t> laidCounts(Qor::GamePanel& game) {
    std::vector<int32_t> counts;
    for (const Qor::Effect* effect : game.effectLayers[Qor::kShotEffectLayer]) {
        const auto* delay = static_cast<const Qor::DelayEffect*>(effect);
        if (!delay->alive) continue;
        EXPECT_EQ(delay->frames, 30);
        counts.push_back(static_cast<const PutKnife*>(delay->shot)->countdown);
    }
    return counts;
}

TEST_F(BossH2_4Test, ALayerLaysKnivesHoldingItsCountUntilAge160OrItLeaves) {
    const struct {
        const char* name;
        int32_t difficulty;
        float degrees;
        std::vector<int32_t> counts;
    } cases[] = {
        {"EASY down", 0, 90.0f, {170, 140, 110, 80, 50}},
        {"NORMAL down", 1, 90.0f, {180, 160, 140, 120, 100, 80, 60, 40}},
        {"HARD down", 2, 90.0f, {185, 170, 155, 140, 125, 110, 95, 80, 65, 50}},
        {"EASY up", 0, -90.0f, {170}},
        {"HARD up", 2, -90.0f, {185, 170, 155}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        run->difficulty = c.difficulty;
        run->ClearEnemyShots(false, true);
        Qor::Angle heading(c.degrees);
        SetKnife layer(heading, 270.0f, c.degrees > 0.0f ? 11.0f : 100.0f);
        for (int32_t age = 1; age <= 210; ++age)
            layer.Update();
        EXPECT_EQ(laidCounts(*run), c.counts);
        EXPECT_EQ(layer.countdown, -10) << "no floor";
    }
}

TEST_F(BossH2_4Test, AKnifeSpinsForItsLast40StepsThenFiresAtThePlayer) {
    const float speeds[] = {1.8f, 2.2f, 2.6f};
    for (int32_t d = 0; d < 3; ++d) {
        SCOPED_TRACE(d);
        run->difficulty = d;
        run->player->x = 270.0f;
        run->player->y = 500.0f;
        ScreenTesting::Sounds().clear();
        Qor::ClearStartedSounds();
        Qor::Angle heading(0.0f);
        PutKnife knife(heading, 45, 270.0f, 300.0f);
        for (int32_t step = 1; step <= 44; ++step) {
            const float radians = knife.heading.radians;
            knife.Update();
            EXPECT_EQ(knife.vx, 0.0f);
            EXPECT_EQ(knife.x, 270.0f);
            const bool spinning = knife.countdown < 40;
            EXPECT_EQ(knife.heading.radians - radians != 0.0f, spinning) << step;
            const std::vector<std::string> shot11(step >= 5, "sound/shot11.wav");
            EXPECT_EQ(ScreenTesting::Sounds(), shot11) << "once, at 40";
        }
        const size_t before = run->enemyShots.size();
        knife.Update();
        EXPECT_EQ(knife.countdown, 0);
        EXPECT_FALSE(knife.alive);
        ASSERT_EQ(run->enemyShots.size(), before + 1);
        const auto& shot = static_cast<const Qor::AngleShot&>(*run->enemyShots.back());
        EXPECT_EQ(shot.bulletKind, 169);
        EXPECT_EQ(shot.speed, speeds[d]);
        EXPECT_EQ(shot.vx, 0.0f);
        EXPECT_EQ(shot.vy, speeds[d]) << "straight down at the player";
    }
}

TEST_F(BossH2_4Test, AKnifeKilledEarlierInTheStepDoesNotFire) {
    Qor::Angle heading(0.0f);
    PutKnife knife(heading, 1, 270.0f, 300.0f);
    knife.Erase();
    knife.Update();
    EXPECT_EQ(knife.countdown, 0);
    EXPECT_TRUE(run->enemyShots.empty());
}

using PhaseTesting::PhaseRunner;
using PhaseTesting::Point;

constexpr char kLayer[] = "Qor::BossH2_4Classes::SetKnife";

struct KnifeCase {
    int32_t difficulty;
    int32_t firstThrow, cycle;
    int32_t perLayer;
};
const KnifeCase kKnifeCases[] = {{0, 121, 240, 5}, {1, 101, 220, 8}, {2, 81, 200, 10}};

// The knives laid in steps [from, to), by the heading of their layer in half degrees.
std::map<int32_t, int32_t> knivesByLayer(const PhaseRunner& runner, int32_t from, int32_t to) {
    std::map<int32_t, int32_t> layers;
    for (const PhaseTesting::Spawn& s : runner.spawns)
        if (s.added.step >= from && s.added.step < to && s.added.type == "Qor::DelayEffect" &&
            s.delay == 30)
            ++layers[int32_t(std::lround(std::remainder(s.heading, 360.0f) * 2.0f))];
    return layers;
}

// The steps in which knives fired, with how many fired in each.
std::map<int32_t, size_t> firings(const PhaseRunner& runner) {
    std::map<int32_t, size_t> steps;
    for (const PhaseTesting::Spawn& s : runner.spawns)
        if (s.added.type == "Qor::AngleShot") ++steps[s.added.step];
    return steps;
}

// Throws every 240/220/200 steps; every knife of a throw fires 228 steps after it, all in one
// step, after one countdown sound; the layers that stay on the field lay all their knives and
// those flying up leave early with fewer.
TEST(BossH2_4PhaseTest, EveryKnifeOfAThrowFires228StepsAfterIt) {
    for (const KnifeCase& c : kKnifeCases) {
        SCOPED_TRACE(c.difficulty);
        PhaseRunner runner("BossH2_4", {.difficulty = c.difficulty, .pin = Point{270.0f, 450.0f}});
        const int32_t last = c.firstThrow + 2 * c.cycle;
        ASSERT_TRUE(runner.RunTo(last + 229));
        std::map<int32_t, size_t> expected;
        for (int32_t t = c.firstThrow; t <= last; t += c.cycle) {
            EXPECT_EQ(runner.SpawnsAt(t, kLayer).size(), 8u) << t;
            EXPECT_EQ(runner.SpawnsAt(t - 1, kLayer).size(), 0u) << t;
            size_t laid = 0;
            for (const auto& [heading, knives] : knivesByLayer(runner, t, t + 160))
                laid += size_t(knives);
            expected[t + 228] = laid;
        }
        EXPECT_EQ(firings(runner), expected);
        std::vector<int32_t> countdowns;
        for (int32_t t = c.firstThrow; t <= last; t += c.cycle)
            countdowns.push_back(t + 188);
        EXPECT_EQ(runner.scene.StepsHeard("sound/shot11.wav"), countdowns);
        // The first throw from home, the player straight below: layers at 90 +- 22.5 stay on
        // the field, those at 270 +- 22.5 fly up out of it.
        std::map<int32_t, int32_t> layers = knivesByLayer(runner, c.firstThrow, c.firstThrow + 160);
        EXPECT_EQ(layers[135], c.perLayer);
        EXPECT_EQ(layers[225], c.perLayer);
        EXPECT_LT(layers[-225], c.perLayer / 2);
        EXPECT_LT(layers[-135], c.perLayer / 2);
    }
}

// Layers shot down midway lay no more, and the knives they laid still fire on time.
TEST(BossH2_4PhaseTest, KnivesOfLayersShotDownStillFireTogether) {
    for (const KnifeCase& c : kKnifeCases) {
        SCOPED_TRACE(c.difficulty);
        PhaseRunner runner("BossH2_4", {.difficulty = c.difficulty});
        ASSERT_TRUE(runner.RunTo(c.firstThrow + 70));
        for (Qor::Shot* shot : runner.Game().enemyShots)
            if (dynamic_cast<SetKnife*>(shot)) shot->Erase();
        ASSERT_TRUE(runner.RunTo(c.firstThrow + 229));
        size_t laid = 0;
        for (const auto& [heading, knives] : knivesByLayer(runner, 1, c.firstThrow + 71))
            laid += size_t(knives);
        EXPECT_GT(laid, 0u);
        EXPECT_EQ(firings(runner), (std::map<int32_t, size_t>{{c.firstThrow + 228, laid}}));
    }
}

} // namespace
