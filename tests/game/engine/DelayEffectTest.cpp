// The delay effect: its shrinking, fading spawn picture, the release of its shot, and the shot it
// deletes when it goes first.
#include "game/engine/DelayEffect.h"

#include <gtest/gtest.h>

#include <algorithm>

#include "PlayTestSupport.h"
#include "ShotTestSupport.h"
#include "game/engine/SimpleShot.h"

namespace {

using namespace PlayTesting;
using GraphicsTesting::RecordingImage;

// Runs delay effects from spawn to release and follows who owns the waiting shot. The effect takes
// its place from the shot, shrinks and brightens with its updates, and in the last one hands the
// shot to the run and dies. Until that moment the effect must delete the shot if it is destroyed
// first, which the shared log makes visible.
class DelayEffectTest : public RunTest {};

// Logs "shot" when deleted.
class LoggedShot : public Qor::SimpleShot {
public:
    LoggedShot() : SimpleShot(Qor::Angle(), 0, 30.0f, 40.0f) {}
    ~LoggedShot() override { Log().push_back("shot"); }
};

// Both members are 0 when the picture was not drawn exactly once.
struct Drawn {
    float scale;
    uint32_t alpha;
};

// The spawn picture's scale (its drawn width over 40) and alpha, and the context afterwards.
Drawn draw(Qor::DelayEffect& effect) {
    auto picture = Vesk::MakePtr<RecordingImage>(40, 40);
    effect.spawnImage = picture;
    auto g = ShotTesting::NewContext();
    // Additive is set beforehand so that finding alpha afterwards proves Draw set it.
    g->blend = Vesk::Game::kBlendAdditive;
    effect.Draw(g.get());
    EXPECT_EQ(g->colour, 0xFFFFFFFFu);
    EXPECT_EQ(g->blend, Vesk::Game::kBlendAlpha);
    if (picture->calls.size() != 1) return {0.0f, 0};
    return {ShotTesting::BoxOf(picture->calls[0]).Width() / 40.0f, picture->calls[0].colour >> 24};
}

TEST_F(DelayEffectTest, ShrinksAndFadesInThenReleasesItsShot) {
    LoggedShot* shot = new LoggedShot();
    Qor::DelayEffect effect(0, shot, 20);
    EXPECT_EQ(effect.layer, Qor::kShotEffectLayer);
    EXPECT_EQ(effect.x, 30.0f);
    EXPECT_EQ(effect.y, 40.0f);
    effect.Update();
    // The scale drops by 0.12 an update, from 3.48 here to 1.32 eighteen updates later; the extra
    // digits there are rounding gathered by stepping.
    EXPECT_EQ(effect.scale, 3.48000002f);
    Drawn first = draw(effect);
    EXPECT_NEAR(first.scale, 3.48f, 1e-5);
    // Alpha fits a climb from 80 to 150 in 20 steps of 3.5, cut to whole numbers: 83.5 gives 83,
    // and 146.5 after 19 updates gives 146.
    EXPECT_EQ(first.alpha, 83u);
    for (int32_t i = 2; i <= 19; ++i)
        effect.Update();
    EXPECT_EQ(effect.scale, 1.32000136f);
    EXPECT_EQ(draw(effect).alpha, 146u);
    EXPECT_TRUE(run->enemyShots.empty());
    effect.Update();
    ASSERT_EQ(run->enemyShots.size(), 1u);
    EXPECT_EQ(run->enemyShots.back(), shot);
    // The pointer must be dropped on release, or the effect and the run would both delete the
    // shot.
    EXPECT_EQ(effect.shot, nullptr);
    EXPECT_FALSE(effect.alive);
    EXPECT_EQ(shot->frame, 0) << "enters play with its own age";
    EXPECT_TRUE(Log().empty());
}

// Frames <= 0 release in the first update and draw at a fixed alpha.
TEST_F(DelayEffectTest, ShortAndEmptyHoldsReleaseInTheFirstUpdate) {
    const struct {
        int32_t frames;
        uint32_t alpha;
    } cases[] = {{1, 80}, {0, 150}, {-1, 150}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.frames);
        Qor::DelayEffect effect(0, new LoggedShot(), c.frames);
        EXPECT_EQ(draw(effect).alpha, c.alpha) << "drawn before the update";
        // Shots released by earlier cases stay in the run, so the growth is compared, not the
        // size.
        const size_t shots = run->enemyShots.size();
        effect.Update();
        EXPECT_EQ(run->enemyShots.size(), shots + 1);
        EXPECT_FALSE(effect.alive);
    }
}

TEST_F(DelayEffectTest, AHoldThatGoesFirstDeletesItsShot) {
    {
        Qor::DelayEffect effect(0, new LoggedShot(), 20);
        effect.Update();
        effect.Erase();
    }
    EXPECT_EQ(Log(), std::vector<std::string>{"shot"}) << "deleted with the effect";
    Log().clear();
    Qor::GamePanelProxy().AddDelayedShot(new LoggedShot(), 20);
    run->ClearEnemyShots(false, true);
    EXPECT_FALSE(run->effectLayers[Qor::kShotEffectLayer].back()->alive);
    run.Reset();
    // Exactly one entry rules out both a leaked shot and a double delete.
    EXPECT_EQ(std::count(Log().begin(), Log().end(), "shot"), 1) << "deleted with the play screen";
}

} // namespace
