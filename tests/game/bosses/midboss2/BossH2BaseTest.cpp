// The pumpkin's drawing: the cell of its direction of travel, at its position, and nothing
// without a sheet.
#include "game/bosses/midboss2/BossH2Base.h"

#include <gtest/gtest.h>

#include "game/bosses/midboss2/BossH2_2.h"
#include "tests/game/engine/PlayTestSupport.h"
#include "tests/game/engine/ShotTestSupport.h"

namespace {

using namespace PlayTesting;
using GraphicsTesting::RecordingImage;

class BossH2BaseTest : public RunTest {};

TEST_F(BossH2BaseTest, DrawsTheCellOfItsHorizontalVelocity) {
    const struct {
        float vx;
        float cellX;
    } cases[] = {{-0.0011f, 64}, {-0.001f, 0}, {0.0f, 0}, {0.001f, 0}, {0.0011f, 32}};
    auto sheet = Vesk::MakePtr<RecordingImage>(128, 64);
    Qor::BossH2_2 boss(100.0f, 200.0f, sheet, {});
    for (const auto& c : cases) {
        SCOPED_TRACE(c.vx);
        sheet->calls.clear();
        boss.vx = c.vx;
        auto g = ShotTesting::NewContext();
        boss.DrawBoss(g.get());
        ASSERT_EQ(sheet->calls.size(), 1u);
        const Vesk::Game::Vertex2D* v = sheet->calls[0].vertices.data();
        EXPECT_EQ(v[0].u * 128.0f, c.cellX);
        EXPECT_EQ(v[3].u * 128.0f, c.cellX + 32.0f);
        EXPECT_EQ(v[3].v, 1.0f);
        EXPECT_EQ(v[0].x, 100.0f - 16.0f - 0.5f);
        EXPECT_EQ(v[0].y, 200.0f - 32.0f - 0.5f);
        EXPECT_EQ(v[3].x, 100.0f + 16.0f - 0.5f);
    }
    boss.pumpkin = {};
    auto g = ShotTesting::NewContext();
    boss.DrawBoss(g.get());
}

} // namespace
