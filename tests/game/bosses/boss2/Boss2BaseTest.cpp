// What the stage-2 boss's phases share: a record of their own over shared textures, the cell
// drawn by the horizontal velocity, and the next phase built where the last one died.
#include "game/bosses/boss2/Boss2Base.h"

#include <gtest/gtest.h>

#include <string>

#include "framework/game/graphics/Graphics.h"
#include "framework/game/graphics/Graphics2D.h"
#include "framework/game/image/FileImage.h"
#include "game/bosses/boss2/Boss2_fin.h"
#include "tests/framework/game/graphics/DrawRecorder.h"
#include "tests/game/bosses/PhaseRunner.h"

namespace {

using PhaseTesting::PhaseRunner;

struct Phase {
    const char* name;
    int32_t hp;
    int32_t firstVulnerable;
};
const Phase kPhases[] = {{"Boss2_1", 1800, 61}, {"Boss2_2", 1800, 61}, {"Boss2_3", 1800, 61},
                         {"Boss2_4", 1800, 61}, {"Boss2_5", 1800, 61}, {"Boss2_6", 2400, 63}};

// The texture a record's picture draws from.
const void* textureOf(const Vesk::Ptr<Vesk::Game::Image>& image) {
    const auto* file = dynamic_cast<const Vesk::Game::FileImage*>(image.Get());
    return file ? file->impl.Get() : nullptr;
}

// Each phase's record dies with it; the last phase's lives on in the closing scene until the
// run lets go of it. Every record draws from the same two textures.
TEST(Boss2BaseTest, EachPhaseHoldsARecordOfItsOwnOverSharedTextures) {
    PhaseRunner runner("Boss2_1");
    const void* sheet = nullptr;
    const void* background = nullptr;
    Vesk::WeakPtr<Qor::Boss2Data> last;
    for (const Phase& phase : kPhases) {
        SCOPED_TRACE(phase.name);
        ASSERT_EQ(runner.SceneName(), phase.name);
        auto* boss = dynamic_cast<Qor::Boss2Base*>(runner.Boss());
        ASSERT_TRUE(boss);
        ASSERT_TRUE(boss->record);
        EXPECT_EQ(boss->record.Counter()->StrongCount(), 1u) << "its own";
        if (!sheet) {
            sheet = textureOf(boss->record->sheet);
            background = textureOf(boss->record->background);
            ASSERT_TRUE(sheet && background);
        }
        EXPECT_EQ(textureOf(boss->record->sheet), sheet);
        EXPECT_EQ(textureOf(boss->record->background), background);
        last = Vesk::WeakPtr<Qor::Boss2Data>(boss->record);
        ASSERT_TRUE(runner.RunTo(runner.Steps() + phase.firstVulnerable - 1));
        runner.Kill(phase.hp);
        ASSERT_TRUE(runner.Step());
        EXPECT_EQ(bool(last.Lock()), phase.name == std::string("Boss2_6"));
    }
    auto* fin = dynamic_cast<Qor::Boss2_fin*>(runner.Game().scene);
    ASSERT_TRUE(fin);
    EXPECT_EQ(last.Lock(), fin->record);
    EXPECT_EQ(textureOf(fin->record->background), background);
    ASSERT_TRUE(runner.RunTo(runner.Steps() + 173));
    EXPECT_FALSE(runner.Step()) << "the result screen";
    EXPECT_TRUE(last.Lock()) << "the closing scene stays under the result screen";
    runner.scene.Close();
    EXPECT_FALSE(last.Lock());
}

// The sheet's cell the boss is drawn with, at (x - 16, y - 32): 32 x 64, by the velocity.
struct Cell {
    float srcX;
    float left, top, right, bottom;
};

Cell drawnCell(Qor::BossScene& boss) {
    GraphicsTesting::DrawRecorder recorder;
    Vesk::Game::Graphics2D* g = Vesk::Game::Graphics::GetInstance()->CreateGraphics2D();
    boss.DrawBoss(g);
    delete g;
    if (recorder.entries.size() != 1) {
        ADD_FAILURE() << recorder.entries.size() << " draws";
        return {};
    }
    const auto& v = recorder.entries[0].vertices;
    const uint32_t width = static_cast<Qor::Boss2Base&>(boss).record->sheet->GetWidth();
    return {v[0].u * float(width), v[0].x, v[0].y, v[3].x, v[3].y};
}

TEST(Boss2BaseTest, TheCellFollowsTheHorizontalVelocity) {
    const struct {
        float vx;
        float srcX;
    } cases[] = {
        {-0.0011f, 64.0f}, {-0.001f, 0.0f}, {0.0f, 0.0f}, {0.001f, 0.0f}, {0.0011f, 32.0f}};
    PhaseRunner runner("Boss2_3");
    ASSERT_TRUE(runner.RunTo(61));
    Qor::BossScene& boss = *runner.Boss();
    for (const auto& c : cases) {
        SCOPED_TRACE(c.vx);
        boss.vx = c.vx;
        const Cell cell = drawnCell(boss);
        EXPECT_NEAR(cell.srcX, c.srcX, 1e-3f);
        // Pixel centres: the quad's corners lie half a pixel up and left.
        EXPECT_NEAR(cell.left, boss.x - 16.0f - 0.5f, 1e-3f);
        EXPECT_NEAR(cell.top, boss.y - 32.0f - 0.5f, 1e-3f);
        EXPECT_NEAR(cell.right - cell.left, 32.0f, 1e-3f);
        EXPECT_NEAR(cell.bottom - cell.top, 64.0f, 1e-3f);
    }
}

// Flying in from the upper right the boss shows its left cell; home, the standing one.
TEST(Boss2BaseTest, TheFirstPhaseShowsItsLeftCellUntilItIsHome) {
    PhaseRunner runner("Boss2_1");
    for (int32_t step : {1, 30, 59}) {
        ASSERT_TRUE(runner.RunTo(step));
        EXPECT_EQ(drawnCell(*runner.Boss()).srcX, 64.0f) << step;
    }
    ASSERT_TRUE(runner.RunTo(60));
    EXPECT_NEAR(runner.Boss()->x, 270.0f, 1e-3f);
    EXPECT_NEAR(runner.Boss()->y, 100.0f, 1e-3f);
    for (int32_t step : {60, 61, 400}) {
        ASSERT_TRUE(runner.RunTo(step));
        EXPECT_EQ(drawnCell(*runner.Boss()).srcX, 0.0f) << step;
    }
}

// Killed away from home, the first phase hands its place to the second, which stands at home
// with no velocity two steps later.
TEST(Boss2BaseTest, TheSecondPhaseIsHomeInTwoSteps) {
    PhaseRunner runner("Boss2_1");
    ASSERT_TRUE(runner.RunTo(60));
    runner.Boss()->x = 120.0f;
    runner.Boss()->y = 320.0f;
    runner.Kill(1800);
    ASSERT_TRUE(runner.Step());
    ASSERT_EQ(runner.SceneName(), "Boss2_2");
    EXPECT_EQ(runner.Boss()->x, 120.0f);
    EXPECT_EQ(runner.Boss()->y, 320.0f);
    ASSERT_TRUE(runner.RunTo(63));
    EXPECT_NEAR(runner.Boss()->x, 270.0f, 1e-4f);
    EXPECT_NEAR(runner.Boss()->y, 100.0f, 1e-4f);
    EXPECT_EQ(runner.Boss()->vx, 0.0f);
    EXPECT_EQ(runner.Boss()->vy, 0.0f);
}

} // namespace
