// The six-eyed sprite of the stage-1 boss: shut, opening and open, the pupils turned to the
// player, the same for every later phase once open. The phases' first vulnerable steps, their
// replay check and their ends anywhere in their scripts are rows of BossPhaseTest.cpp.
#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <vector>

#include "game/engine/PlayTestSupport.h"
#include "game/engine/ShotTestSupport.h"
#include "game/bosses/boss1/Boss1_1.h"
#include "game/bosses/boss1/Boss1_2.h"
#include "game/bosses/boss1/Boss1_3.h"
#include "game/bosses/boss1/Boss1_4.h"
#include "game/bosses/boss1/Boss1_5.h"
#include "game/bosses/boss1/Boss1_6.h"

namespace {

using GraphicsTesting::RecordingImage;

// One recorded quad: the sheet cell it showed, its size and its centre.
struct Quad {
    // The cell is in sheet pixels. Width and height are edge lengths, so a turned quad still
    // reports its unturned size.
    float u, v, width, height, centreX, centreY;
};

// Corners 0 to 1 span the width, 0 to 2 the height, and 0 and 3 are opposite, so their midpoint is
// the centre at any turn. Texture coordinates are scaled by the 128-pixel sheet and rounded, so
// 0.125 becomes exactly 16 and can be compared with EXPECT_EQ. The added 0.5 takes back a
// half-pixel shift of the vertices: a midpoint of 199.5 reads as 200.
std::vector<Quad> quadsOf(const RecordingImage& sheet) {
    std::vector<Quad> quads;
    for (const RecordingImage::Call& call : sheet.calls) {
        const Vesk::Game::Vertex2D* p = call.vertices.data();
        quads.push_back({std::round(p[0].u * 128.0f), std::round(p[0].v * 128.0f),
                         std::hypot(p[1].x - p[0].x, p[1].y - p[0].y),
                         std::hypot(p[2].x - p[0].x, p[2].y - p[0].y),
                         (p[0].x + p[3].x) * 0.5f + 0.5f, (p[0].y + p[3].y) * 0.5f + 0.5f});
    }
    return quads;
}

class Boss1SpriteTest : public PlayTesting::RunTest {
protected:
    void SetUp() override {
        // The base set-up goes first, as the lines below use run.
        RunTest::SetUp();
        sheet = Vesk::MakePtr<RecordingImage>(128, 128);
        // The eye test's direction of (70, 250) follows from this position and the boss at (200,
        // 150); change them together.
        run->player->x = 270.0f;
        run->player->y = 400.0f;
    }

    // What the phase draws in the given frame, standing at (200, 150).
    std::vector<Quad> draw(Qor::Boss1Base& boss, int32_t frame) {
        boss.sheet = sheet;
        boss.x = 200.0f;
        boss.y = 150.0f;
        // The frame is set directly, so a case can look at any moment without stepping the phase
        // up to it.
        boss.frame = frame;
        // Without this, quads of an earlier draw would shift the indices. The calls stay recorded
        // after the return, for tests that read the raw vertices.
        sheet->calls.clear();
        boss.DrawBoss(ShotTesting::NewContext().get());
        return quadsOf(*sheet);
    }

    Vesk::Ptr<RecordingImage> sheet;
};

// Cell, width and height of each eye's white in table order, then its pupil.
struct EyeCell {
    float u, v, width, height;
};
// A width of 16 marks a big eye and 8 a small one; the tests choose the expected width by it.
constexpr EyeCell kWhites[] = {{16, 96, 16, 32}, {32, 96, 16, 32}, {16, 96, 16, 32},
                               {48, 112, 8, 16}, {48, 96, 8, 16},  {48, 112, 8, 16}};
constexpr EyeCell kPupils[] = {{0, 96, 16, 16}, {0, 96, 16, 16}, {0, 96, 16, 16},
                               {56, 96, 8, 8},  {56, 96, 8, 8},  {56, 96, 8, 8}};
// Offsets of the eyes from the boss's centre, in the same order as the cells.
constexpr float kCentres[][2] = {{-12, -16}, {10, -10}, {-2, 15}, {-20, 3}, {18, 5}, {15, 19}};
// How far each pupil moves from its eye's centre toward the player, in pixels.
constexpr float kLook[] = {2.5f, 2.5f, 2.5f, 1.5f, 1.5f, 1.5f};

TEST_F(Boss1SpriteTest, TheEyesOpenFromFrame71AndLookAtThePlayerFrom90) {
    Qor::Boss1_1 boss;
    // Toward the player at (270, 400) from (200, 150).
    const float length = std::hypot(70.0f, 250.0f);
    // The unit vector to the player, about (0.270, 0.963), so a big eye's pupil moves by about
    // (0.67, 2.41).
    const float c = 70.0f / length;
    const float s = 250.0f / length;
    // The widths between frames 71 and 90 fit size * (frame - 70) / 20 in whole numbers: frame 89
    // gives 16 * 19 / 20 = 15 and 8 * 19 / 20 = 7, and frame 71 gives 0.
    struct Case {
        int32_t frame;
        // 0: shut; otherwise the big and small eyes' width.
        float big, small;
        bool looking;
    } cases[] = {{1, 0, 0, false},   {70, 0, 0, false}, {71, 0, 0, false}, {80, 8, 4, false},
                 {89, 15, 7, false}, {90, 16, 8, true}, {400, 16, 8, true}};
    for (const Case& k : cases) {
        SCOPED_TRACE(k.frame);
        const std::vector<Quad> quads = draw(boss, k.frame);
        // The body alone while shut, then the body, six whites and six pupils. Frame 71 already
        // has all 13, though the eyes' width is still 0. The assertion also guards the indexing
        // below.
        ASSERT_EQ(quads.size(), k.frame <= 70 ? 1u : 13u);
        EXPECT_EQ(quads[0].u, 16);
        EXPECT_EQ(quads[0].v, 16);
        EXPECT_FLOAT_EQ(quads[0].centreX, 200.0f);
        EXPECT_FLOAT_EQ(quads[0].centreY, 150.0f);
        if (k.frame <= 70) continue;
        for (int eye = 0; eye < 6; ++eye) {
            const float width = kWhites[eye].width == 16 ? k.big : k.small;
            // Draw order is body at 0, whites at 1 to 6, pupils at 7 to 12.
            const Quad& white = quads[1 + eye];
            EXPECT_EQ(white.u, kWhites[eye].u) << eye;
            EXPECT_EQ(white.v, kWhites[eye].v) << eye;
            EXPECT_NEAR(white.width, width, 1e-4f) << eye;
            // The height is full from the first opening frame; only the width grows.
            EXPECT_NEAR(white.height, kWhites[eye].height, 1e-4f) << eye;
            EXPECT_NEAR(white.centreX, 200.0f + kCentres[eye][0], 1e-3f) << eye;
            EXPECT_NEAR(white.centreY, 150.0f + kCentres[eye][1], 1e-3f) << eye;
            const Quad& pupil = quads[7 + eye];
            const float look = k.looking ? kLook[eye] : 0.0f;
            EXPECT_EQ(pupil.u, kPupils[eye].u) << eye;
            EXPECT_NEAR(pupil.width, kPupils[eye].width == 16 ? k.big : k.small, 1e-4f) << eye;
            EXPECT_NEAR(pupil.centreX, 200.0f + kCentres[eye][0] + look * c, 1e-3f) << eye;
            EXPECT_NEAR(pupil.centreY, 150.0f + kCentres[eye][1] + look * s, 1e-3f) << eye;
        }
    }
}

// Eye 5 is turned by 480 degrees, the same as 120.
TEST_F(Boss1SpriteTest, EachEyeIsTurnedByItsAngle) {
    Qor::Boss1_1 boss;
    const float degrees[] = {60, 22.5f, -9, 324, 120, 45};
    // Frame 90 gives the eyes their full width; at width 0 the edge measured below would have no
    // direction.
    std::vector<Quad> quads = draw(boss, 90);
    for (int eye = 0; eye < 6; ++eye) {
        const Vesk::Game::Vertex2D* p = sheet->calls[1 + eye].vertices.data();
        // The angle of the top edge, from corner 0 to corner 1, which atan2 gives between -180 and
        // 180.
        const float turned = std::atan2(p[1].y - p[0].y, p[1].x - p[0].x) * 180.0f / 3.14159265f;
        // The remainder makes whole turns equal: 324 degrees is measured as -36, and the
        // difference of -360 becomes 0.
        EXPECT_NEAR(std::remainder(turned - degrees[eye], 360.0f), 0.0f, 1e-3f) << eye;
    }
}

template <class Phase> std::unique_ptr<Qor::Boss1Base> makePhase(Vesk::Ptr<RecordingImage> sheet) {
    return std::make_unique<Phase>(200.0f, 150.0f, sheet, Vesk::Ptr<Vesk::Game::Image>());
}

TEST_F(Boss1SpriteTest, LaterPhasesDrawTheOpenEyesInEveryFrame) {
    Qor::Boss1_1 first;
    // A copy of the quads, so it outlasts the clearing of the shared recorder in the draws below.
    const std::vector<Quad> open = draw(first, 90);
    std::unique_ptr<Qor::Boss1Base> phases[] = {
        makePhase<Qor::Boss1_2>(sheet), makePhase<Qor::Boss1_3>(sheet),
        makePhase<Qor::Boss1_4>(sheet), makePhase<Qor::Boss1_5>(sheet),
        makePhase<Qor::Boss1_6>(sheet)};
    for (auto& phase : phases) {
        // In these two frames the first phase has its eyes shut or at width 0, so a later phase
        // that replayed the opening would fail here.
        for (int32_t frame : {1, 71}) {
            SCOPED_TRACE(frame);
            const std::vector<Quad> quads = draw(*phase, frame);
            ASSERT_EQ(quads.size(), open.size());
            for (size_t i = 0; i < quads.size(); ++i) {
                EXPECT_EQ(quads[i].u, open[i].u) << i;
                EXPECT_EQ(quads[i].width, open[i].width) << i;
                EXPECT_EQ(quads[i].centreX, open[i].centreX) << i;
                EXPECT_EQ(quads[i].centreY, open[i].centreY) << i;
            }
        }
    }
}

} // namespace
