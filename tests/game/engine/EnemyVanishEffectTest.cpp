// The enemy sheets of the registry and the explosion of a shot-down enemy.
#include <gtest/gtest.h>

#include <algorithm>

#include "PlayTestSupport.h"
#include "framework/game/Frame.h"
#include "framework/game/graphics/Graphics.h"
#include "framework/game/graphics/Graphics2D.h"
#include "framework/game/image/DivImage.h"
#include "game/app/data/ImageRegistry.h"
#include "game/app/data/SoundHelpers.h"
#include "game/engine/EnemyVanishEffect.h"
#include "tests/game/app/ScreenTestSupport.h"

namespace {

using namespace PlayTesting;
using GraphicsTesting::RecordingImage;

// Checks that a play screen binds the enemy sheets in the shared image registry, and that the
// explosion effect picks its frames from the first of them. The effect sounds when constructed,
// lives for 30 updates and draws one cell of the sheet, or nothing if the sheet is missing.
// Because the registry is a singleton that cases clear and overwrite, the fixture saves its map
// after the base setup and puts it back before the base teardown.
constexpr int kFirstSheet = 100;
constexpr int kLastSheet = 108;

// Every case starts with the real bindings and leaves them as it found them.
class EnemyVanishEffectTest : public RunTest {
protected:
    void SetUp() override {
        RunTest::SetUp();
        saved = registry().images;
    }
    void TearDown() override {
        registry().images = saved;
        RunTest::TearDown();
    }
    static Qor::ImageRegistry& registry() { return Qor::ImageRegistry::GetInstance(); }
    // A running total over the sound log, so a later check includes the earlier sounds.
    static long vanishSounds() {
        const auto& sounds = ScreenTesting::Sounds();
        return std::count(sounds.begin(), sounds.end(), "sound/vanish.wav");
    }

    Qor::ImageRegistry::ImageMap saved;
};

TEST_F(EnemyVanishEffectTest, ThePlayScreenBindsEachSheetOnce) {
    // Emptied first, so that the images found below can only come from the new run.
    registry().images.clear();
    run = NewRun(0, 0);
    // Indexed directly by sheet number, which leaves the entries below 100 null.
    Vesk::Game::Image* bound[kLastSheet + 1] = {};
    for (int id = kFirstSheet; id <= kLastSheet; ++id) {
        bound[id] = registry().Find(id).Get();
        EXPECT_NE(bound[id], nullptr) << id;
    }
    EXPECT_EQ(registry().images.size(), 9u);
    // A second registration must not replace images that are already bound, so the pointers are
    // compared and not just the count.
    Qor::RegisterEnemyImages();
    for (int id = kFirstSheet; id <= kLastSheet; ++id)
        EXPECT_EQ(registry().Find(id).Get(), bound[id]) << id << " keeps its first image";
    EXPECT_EQ(registry().images.size(), 9u);
}

// The column is n % 5 and the row n / 5, in cells of 256 pixels: frame 7 is column 2, row 1, at
// 512, 256, and frame 29 is column 4, row 5, at 1024, 1280.
TEST_F(EnemyVanishEffectTest, FramesAreCellsOfFivePerRow) {
    struct Case {
        int32_t n;
        uint32_t x, y;
    } cases[] = {{0, 0, 0}, {4, 1024, 0}, {7, 512, 256}, {29, 1024, 1280}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.n);
        Vesk::Ptr<Vesk::Game::Image> frame = Qor::GetVanishFrame(c.n);
        auto* cell = dynamic_cast<Vesk::Game::DivImage*>(frame.Get());
        ASSERT_NE(cell, nullptr);
        EXPECT_EQ(cell->sheet.Get(), registry().Find(kFirstSheet).Get());
        EXPECT_EQ(cell->x, c.x);
        EXPECT_EQ(cell->y, c.y);
        EXPECT_EQ(cell->width, 256u);
        EXPECT_EQ(cell->height, 256u);
    }
}

// Drawn additively 64 pixels above the enemy, in the frame of the updates so far.
TEST_F(EnemyVanishEffectTest, LivesThirtyUpdatesShowingOneFrameEach) {
    // Five columns by six rows of 256 pixels, which gives the 30 frames one cell each.
    auto sheet = Vesk::MakePtr<RecordingImage>(1280, 1536);
    registry().images[kFirstSheet] = sheet;
    Vesk::Game::Graphics2D* g = Vesk::Game::Graphics::GetInstance()->CreateGraphics2D();
    Qor::EnemyVanishEffect effect(300, 400);
    EXPECT_EQ(effect.layer, 3);
    for (int i = 1; i <= 30; ++i) {
        effect.Update();
        EXPECT_EQ(effect.alive, i < 30) << "update " << i;
    }
    // Set by hand to a frame with a known cell. Draw does not look at alive, so the finished
    // effect still draws.
    effect.vanishFrame = 7;
    effect.Draw(g);
    EXPECT_EQ(g->blend, Vesk::Game::kBlendAlpha);
    ASSERT_EQ(sheet->calls.size(), 1u);
    const RecordingImage::Call& call = sheet->calls[0];
    EXPECT_EQ(call.blend, Vesk::Game::kBlendAdditive);
    const Placement at = PlacementOf(call, 256);
    // The cell is centred on x, 300 - 128 = 172, and on a point 64 above y, 400 - 64 - 128 = 208;
    // both edges then move by half a pixel.
    EXPECT_EQ(at.left, 172.0f - 0.5f);
    EXPECT_EQ(at.top, 208.0f - 0.5f);
    EXPECT_EQ(call.vertices[0].u, 512.0f / 1280.0f);
    EXPECT_EQ(call.vertices[0].v, 256.0f / 1536.0f);
    delete g;
}

TEST_F(EnemyVanishEffectTest, WithoutSheet100ItIsSilentToTheEyeOnly) {
    registry().images.erase(kFirstSheet);
    EXPECT_FALSE(Qor::GetVanishFrame(3));
    Vesk::Game::Graphics2D* g = Vesk::Game::Graphics::GetInstance()->CreateGraphics2D();
    Qor::EnemyVanishEffect effect(300, 400);
    // Counted before any update, so the sound comes from the constructor and does not need the
    // sheet.
    EXPECT_EQ(vanishSounds(), 1);
    // Stops one update short of the end, so that Draw is tried on a living effect and the next
    // update shows the lifetime is unchanged.
    for (int i = 0; i < 29; ++i)
        effect.Update();
    effect.Draw(g);
    EXPECT_EQ(g->accepter->vertexCount, 0u);
    EXPECT_TRUE(effect.alive);
    effect.Update();
    EXPECT_FALSE(effect.alive);
    delete g;
}

TEST_F(EnemyVanishEffectTest, TwoKillsInOneStepSoundOnce) {
    // Runs once in each step. The explosions are added by hand, so the layer sizes below count
    // just these two per step.
    auto kill = [](TestStage& stage) {
        for (float x : {100.0f, 200.0f}) {
            auto* enemy = new TestEnemy("E", 1, x, 100);
            stage.gamePanel->AddEnemy(enemy);
            enemy->Erase();
            stage.gamePanel->AddEffect(new Qor::EnemyVanishEffect(x, 100));
        }
    };
    TestStage::settings = {.finishAfter = 2, .spawn = kill};
    run = NewRun(0, 0);
    Vesk::Game::Frame::GetInstance()->AddPanel(run);
    run->Update();
    EXPECT_EQ(run->effectLayers[3].size(), 2u);
    // Two effects were constructed but one sound is logged; the next step may sound again, which
    // brings the total to 2.
    EXPECT_EQ(vanishSounds(), 1);
    run->Update();
    EXPECT_EQ(run->effectLayers[3].size(), 4u) << "the two of the first step live on";
    EXPECT_EQ(vanishSounds(), 2);
}

} // namespace
