// The final boss's sixth phase: the bullet that sends one bullet back at age 110, and the one
// that bursts at age 50 into a ring with a gap.
#include <gtest/gtest.h>

#include <cmath>

#include "game/bosses/boss3/Boss3_6.h"
#include "tests/game/bosses/boss3/QuietField.h"

namespace {

using namespace Boss3Testing;
namespace B6 = Qor::Boss3_6Classes;

class Boss3_6Test : public QuietField {};

TEST_F(Boss3_6Test, TheDivShotSendsOneDivShot2BackAtAge110) {
    for (const bool erased : {false, true}) {
        SCOPED_TRACE(erased ? "erased" : "alive");
        start(0);
        B6::DivShot shot(Qor::Angle(30.0f), 270.0f, 120.0f);
        EXPECT_EQ(shot.bulletKind, 74);
        EXPECT_FLOAT_EQ(std::hypot(shot.vx, shot.vy), 2.5f);
        age(shot, 109);
        EXPECT_TRUE(ShotsOf<B6::DivShot2>(*run).empty());
        if (erased) shot.Erase();
        age(shot, 110);
        const auto back = ShotsOf<B6::DivShot2>(*run);
        ASSERT_EQ(back.size(), erased ? 0u : 1u);
        if (!erased) {
            EXPECT_EQ(back[0]->x, shot.x);
            EXPECT_EQ(back[0]->y, shot.y);
        }
        age(shot, 300);
        EXPECT_EQ(ShotsOf<B6::DivShot2>(*run).size(), back.size()) << "once";
        if (erased) continue;
        EXPECT_EQ(back[0]->bulletKind, 68);
        EXPECT_EQ(back[0]->frame, 0);
        EXPECT_NEAR(DegreesOf(back[0]->heading), 240.0, 1e-4);
        EXPECT_NEAR(DegreesOf(Qor::Angle(back[0]->vx, back[0]->vy, false)), 240.0, 1e-4);
        EXPECT_FLOAT_EQ(std::hypot(back[0]->vx, back[0]->vy), 2.5f);
    }
}

// d + 3 pending shots of kind 75 over d + 4 places, the last place empty, turned by 1.5 F.
TEST_F(Boss3_6Test, TheDivShot2BurstsOnceAtAge50IntoARingWithAGap) {
    for (int32_t d = 0; d < 3; ++d) {
        SCOPED_TRACE(d);
        start(d);
        run->frame = 1219;
        B6::DivShot2 shot(Qor::Angle(100.0f), 270.0f, 300.0f);
        age(shot, 49);
        EXPECT_TRUE(Pending(*run).empty());
        age(shot, 50);
        const auto ring = Pending(*run);
        ASSERT_EQ(ring.size(), size_t(d + 3));
        for (size_t k = 0; k < ring.size(); ++k) {
            auto* pending = static_cast<Qor::AngleShot*>(ring[k]->shot);
            EXPECT_EQ(pending->bulletKind, 75);
            EXPECT_EQ(ring[k]->frames, 10);
            EXPECT_EQ(pending->speed, 1.5f);
            EXPECT_EQ(pending->x, shot.x);
            EXPECT_NEAR(TurnBetween(DegreesOf(pending->heading),
                                    360.0 * double(k) / double(d + 4) + 1.5 * 1219.0),
                        0.0, 1e-3);
        }
        age(shot, 200);
        EXPECT_EQ(Pending(*run).size(), ring.size()) << "once";
    }
    start(2);
    B6::DivShot2 cleared(Qor::Angle(100.0f), 270.0f, 300.0f);
    age(cleared, 49);
    cleared.Erase();
    age(cleared, 51);
    EXPECT_TRUE(Pending(*run).empty());
}

} // namespace
