// The closing scenes of stage 1 and the boss vanish ring: what the constructor leaves, the
// script's clears, sounds and end, and the ring's growth and fade.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "framework/game/Frame.h"
#include "framework/game/graphics/Graphics.h"
#include "framework/game/graphics/Graphics2D.h"
#include "game/bosses/BossVanishEffect.h"
#include "game/bosses/midboss1/BossH1_3.h"
#include "game/engine/GamePanel.h"
#include "tests/framework/game/graphics/DrawRecorder.h"
#include "tests/game/bosses/PhaseRunner.h"
#include "tests/game/engine/PlayTestSupport.h"

namespace {

using PhaseTesting::PhaseRunner;
using PhaseTesting::Spawn;

size_t count(const std::vector<Spawn>& spawns, const std::string& type, int32_t kind = -1) {
    size_t n = 0;
    for (const Spawn& s : spawns)
        n += s.added.type == type && (kind < 0 || s.kind == kind);
    return n;
}

// What follows a finished scene: the next scene, or the result screen over the stage's last.
std::string after(PhaseRunner& runner) {
    const auto& panels = Vesk::Game::Frame::GetInstance()->panels;
    if (!panels.empty() && panels.back().Get() != &runner.Game())
        if (auto* screen = dynamic_cast<PlayTesting::TestScreen*>(panels.back().Get()))
            return "screen " + screen->name;
    return runner.SceneName();
}

// Built directly, the run's construction counting as step 1: the explosion, the ring and the
// items of the constructor, the vanish sound in the constructor's step and every fourth step
// from 3 to 31, the end of the short or the long script and what comes after it.
TEST(FinSceneTest, EachClosingMarksTheDeathAndEndsOnTime) {
    struct Case {
        const char* scene;
        const char* ring;
        size_t items;
        int64_t draws;
        int32_t finish;
        const char* next;
    };
    const Case cases[] = {
        {"BossH1_fin", "Qor::BossH1VanishEffect", 30, 120, 53, "Stage1_2"},
        {"Boss1_fin", "Qor::Boss1VanishEffect", 0, 0, 173, "screen result"},
        // The final boss's.
        {"Boss3_fin", "Qor::Boss3VanishEffect", 0, 0, 173, "screen result"},
    };
    const std::vector<int32_t> sounds = {1, 3, 7, 11, 15, 19, 23, 27, 31};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.scene);
        PhaseRunner runner(c.scene);
        EXPECT_FALSE(runner.Boss()) << "no boss";
        const std::vector<Spawn> built = runner.SpawnsAt(1);
        EXPECT_EQ(count(built, "Qor::EnemyVanishEffect"), 1u);
        EXPECT_EQ(count(built, c.ring), 1u);
        EXPECT_EQ(count(built, "Qor::Item", 0), c.items);
        EXPECT_EQ(runner.constructionDraws, c.draws);
        ASSERT_TRUE(runner.RunTo(c.finish - 1));
        EXPECT_EQ(after(runner), c.scene);
        ASSERT_TRUE(runner.RunTo(c.finish));
        EXPECT_EQ(after(runner), c.next);
        EXPECT_EQ(runner.scene.StepsHeard("sound/vanish.wav"), sounds);
        EXPECT_TRUE(runner.scene.AddedTo("shot").empty()) << "it fires nothing";
    }
}

// Every enemy shot, uncancellable turrets and pending shots too, becomes a kind-8 item at the
// clears of steps 1 and 3; the player's shots find no boss.
TEST(FinSceneTest, TheClearsOfStepsOneAndThreeTakeEveryShot) {
    PhaseRunner runner("BossH1_fin");
    Qor::GamePanel& game = runner.Game();
    const auto place = [&] {
        game.AddEnemyShot(new Qor::BossH1_3Classes::Div(Qor::Angle(90.0f), 100, 200));
        Qor::Angle down(90.0f);
        game.scene->AddAngleShot(down, 1.0f, 21, 30, 300, 200);
    };
    place();
    game.AddPlayerShot(new PlayTesting::TestPShot("shot", 270, 120, 5000));
    ASSERT_TRUE(runner.Step());
    EXPECT_EQ(count(runner.SpawnsAt(1), "Qor::Item", 8), 2u);
    EXPECT_TRUE(game.enemyShots.empty());
    EXPECT_TRUE(game.effectLayers[Qor::kShotEffectLayer].empty());
    EXPECT_EQ(game.playerShots.size(), 1u) << "through where the boss was";
    place();
    ASSERT_TRUE(runner.Step());
    EXPECT_EQ(game.enemyShots.size(), 1u) << "nothing cleared in step 2";
    ASSERT_TRUE(runner.Step());
    EXPECT_EQ(count(runner.SpawnsAt(3), "Qor::Item", 8), 2u);
    EXPECT_TRUE(game.enemyShots.empty());
    EXPECT_TRUE(game.effectLayers[Qor::kShotEffectLayer].empty());
}

struct RingDraw {
    size_t quads;
    float scale;
    uint32_t alpha;
};

// The ring drawn into a context left additive at alpha 100; the context must come back at blend
// 1 and alpha 255.
RingDraw drawRing(Qor::BossVanishRing& ring) {
    GraphicsTesting::DrawRecorder recorder;
    Vesk::Game::Graphics2D* g = Vesk::Game::Graphics::GetInstance()->CreateGraphics2D();
    g->blend = Vesk::Game::kBlendPremultiplied;
    g->SetAlpha(100);
    ring.Draw(g);
    EXPECT_EQ(g->blend, Vesk::Game::kBlendAlpha);
    EXPECT_EQ(g->colour >> 24, 255u);
    delete g;
    RingDraw d{recorder.entries.size(), 0.0f, 0};
    if (d.quads == 0) return d;
    const auto& e = recorder.entries[0];
    EXPECT_EQ(e.state.blend, Vesk::Game::kBlendAdditive);
    d.scale = (e.vertices[1].x - e.vertices[0].x) / float(ring.image->GetWidth());
    d.alpha = e.state.colour >> 24;
    return d;
}

TEST(FinSceneTest, TheRingGrowsAlongAQuarterSineAndFades) {
    struct Case {
        int32_t age;
        float scale;
        uint32_t alpha;
    };
    const Case cases[] = {{1, 0.039f, 248}, {10, 0.388f, 189}, {20, 0.75f, 127}, {30, 1.061f, 74},
                          {40, 1.299f, 34}, {50, 1.449f, 8},   {59, 1.4995f, 0}};
    PhaseRunner runner("Boss1_fin");
    auto& layer = runner.Game().effectLayers[1];
    Qor::BossVanishRing* ring = nullptr;
    for (Qor::Effect* e : layer)
        if (auto* r = dynamic_cast<Qor::Boss1VanishEffect*>(e)) ring = r;
    ASSERT_TRUE(ring);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.age);
        ASSERT_TRUE(runner.RunTo(c.age));
        ASSERT_EQ(ring->age, c.age);
        const RingDraw d = drawRing(*ring);
        ASSERT_EQ(d.quads, 1u);
        EXPECT_NEAR(d.scale, c.scale, 1e-3f);
        EXPECT_EQ(d.alpha, c.alpha);
    }
    Vesk::Ptr<Vesk::Game::Image> picture = ring->image;
    ring->image = {};
    EXPECT_EQ(drawRing(*ring).quads, 0u) << "no picture, the context set back all the same";
    ring->image = picture;
    ASSERT_TRUE(runner.RunTo(60));
    for (Qor::Effect* e : layer)
        EXPECT_FALSE(dynamic_cast<Qor::Boss1VanishEffect*>(e)) << "gone at age 60";
}

} // namespace
