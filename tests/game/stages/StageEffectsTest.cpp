// The magic circle that rides on an enemy and the fading copy of a sprite's image.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>

#include "framework/game/graphics/DrawRecorder.h"
#include "framework/game/graphics/Graphics.h"
#include "framework/game/graphics/RecordingImage.h"
#include "game/stages/CircleEffect.h"
#include "game/stages/DarkBallBase.h"
#include "game/stages/FadeOutEffect.h"
#include "tests/game/stages/SceneRunner.h"

namespace {

using GraphicsTesting::RecordingImage;
using SceneTesting::SceneRunner;

// Compares pointers only: the effect may be deleted.
bool listed(const Qor::GamePanel& game, const Qor::Effect* effect) {
    const auto& layer = game.effectLayers[0];
    return std::find(layer.begin(), layer.end(), effect) != layer.end();
}

// An enemy killed in a step is deleted at its end; its circle goes in the next step, whether
// the enemy was shot down or left the field.
TEST(StageEffectsTest, ACircleGoesTheStepAfterItsEnemy) {
    for (bool shotDown : {true, false}) {
        SCOPED_TRACE(shotDown ? "shot down" : "left the field");
        SceneRunner runner("Stage1");
        Qor::GamePanel& game = runner.Game();
        auto* enemy = new Qor::DarkBallBase(10, 100, 120);
        enemy->vx = 2.0f;
        game.AddEnemy(enemy);
        auto* circle = new Qor::CircleEffect(enemy->GetEnemyInfo());
        EXPECT_EQ(circle->x, 100.0f);
        EXPECT_EQ(circle->layer, 0);
        game.AddEffect(circle);
        ASSERT_TRUE(runner.RunTo(3));
        EXPECT_EQ(circle->x, 106.0f) << "rides on the enemy";
        if (shotDown) {
            enemy->Damage(10);
        } else {
            enemy->offFieldRemoval = true;
            enemy->x = 600.0f;
        }
        ASSERT_TRUE(runner.RunTo(4));
        EXPECT_TRUE(game.enemies.empty()) << "deleted at the end of its step";
        ASSERT_TRUE(listed(game, circle));
        EXPECT_TRUE(circle->alive);
        ASSERT_TRUE(runner.RunTo(5));
        EXPECT_FALSE(listed(game, circle));
    }
}

// Both draw at their own alpha (the circle additively) and give the context back as they found
// it; a fade of 20 steps is last drawn at age 19 with alpha 13.
TEST(StageEffectsTest, EffectsDrawAtTheirAlphaAndRestoreTheContext) {
    SceneRunner runner("Stage1");
    Qor::CircleEffect circle{Vesk::Ptr<Qor::EnemyInfo>()};
    EXPECT_EQ(circle.x, 0.0f);
    auto image = Vesk::MakePtr<RecordingImage>(32u, 32u);
    circle.image = image;
    Qor::FadeOutEffect fade(50, 60, 1, image, 20);
    while (fade.frame < 19)
        fade.Update();
    Vesk::Game::Graphics2D* g = Vesk::Game::Graphics::GetInstance()->CreateGraphics2D();
    circle.Draw(g);
    fade.Draw(g);
    EXPECT_EQ(g->blend, Vesk::Game::kBlendAlpha);
    EXPECT_EQ(g->colour >> 24, 255u);
    delete g;
    ASSERT_EQ(image->calls.size(), 2u);
    EXPECT_EQ(image->calls[0].blend, Vesk::Game::kBlendAdditive);
    EXPECT_EQ(image->calls[0].colour >> 24, 192u);
    EXPECT_EQ(image->calls[1].blend, Vesk::Game::kBlendAlpha);
    EXPECT_EQ(image->calls[1].colour >> 24, 13u);
    EXPECT_FLOAT_EQ(image->calls[1].vertices[0].x, 50.0f - 16.0f - 0.5f);
    EXPECT_TRUE(fade.alive);
    fade.Update();
    EXPECT_FALSE(fade.alive);
}

} // namespace
