// The four enemy bases: the winged eye's flap and its drawing, the random draw each base makes,
// the flame's cells, and bases whose sheet is missing.
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <memory>
#include <string>

#include "framework/game/graphics/DrawRecorder.h"
#include "framework/game/graphics/Graphics.h"
#include "framework/game/graphics/RecordingImage.h"
#include "framework/game/image/AnimationImage.h"
#include "framework/game/image/DivImage.h"
#include "game/app/data/ImageRegistry.h"
#include "game/engine/Player.h"
#include "game/stages/DarkBallBase.h"
#include "game/stages/EnemySheets.h"
#include "game/stages/FireBase.h"
#include "game/stages/SpinSpinBase.h"
#include "game/stages/WingEyeBase.h"
#include "tests/game/engine/PlayTestSupport.h"
#include "tests/game/stages/SceneRunner.h"

namespace {

using GraphicsTesting::RecordingImage;
using SceneTesting::SceneRunner;

class EnemyBasesTest : public ::testing::Test {
protected:
    // Must stay declared before the game reference, which is bound from it: members are
    // initialised in order of declaration.
    SceneRunner runner{"Stage1"};
    Qor::GamePanel& game = runner.Game();
};

// Two a step, one with the slow flap, wrapping at 36; a negative phase never moves.
TEST_F(EnemyBasesTest, TheWingPhaseWrapsAt36) {
    // Reaching or passing 36 sets the phase to 0 and doesn't keep the remainder: 35 + 2 = 37 gives
    // 0, not 1, and 36 + 2 = 38 gives 0, not 2. The slow flap goes from 34 to 35 and then to 0.
    const struct {
        int32_t start;
        bool slow;
        std::vector<int32_t> next;
    } cases[] = {
        {35, false, {0, 2}}, {34, true, {35, 0}},   {-1, false, {-1, -1}},
        {36, false, {0, 2}}, {17, false, {19, 21}},
    };
    for (const auto& c : cases) {
        Qor::WingEyeBase eye(10, 270, 300);
        // Replaces the random start phase that the constructor drew.
        eye.wingPhase = c.start;
        eye.slowFlap = c.slow;
        std::vector<int32_t> phases;
        for (size_t i = 0; i < c.next.size(); ++i) {
            eye.Update();
            phases.push_back(eye.wingPhase);
        }
        EXPECT_EQ(phases, c.next) << "from " << c.start << (c.slow ? " slow" : "");
    }
}

// Where a wing should land: its centre, then the cosine and sine of its turn, and whether the
// picture is flipped.
struct Wing {
    float centreX, centreY, a, b;
    bool mirrored;
};

// Level at phases 0 and 18; at 9 the wings turn about the body by pi/20 (the lower pair by
// half that), and the eye's lower side faces the ship.
TEST_F(EnemyBasesTest, TheWingedEyeDrawsFourWingsAndTheEye) {
    const float x = 200.0f, y = 150.0f;
    const double pi = 3.14159265358979;
    // The two level phases and the one between them where the wings are turned furthest.
    for (int32_t phase : {0, 9, 18}) {
        SCOPED_TRACE("phase " + std::to_string(phase));
        Qor::WingEyeBase eye(10, x, y);
        auto upper = Vesk::MakePtr<RecordingImage>(64u, 48u);
        auto lower = Vesk::MakePtr<RecordingImage>(64u, 32u);
        auto eyeCell = Vesk::MakePtr<RecordingImage>(32u, 32u);
        // The recording pictures take the place of the sheet's cells, so each part's calls can be
        // counted apart.
        eye.upperWing = upper;
        eye.lowerWing = lower;
        eye.eye = eyeCell;
        eye.wingPhase = phase;
        Vesk::Game::Graphics2D* g = Vesk::Game::Graphics::GetInstance()->CreateGraphics2D();
        eye.Draw(g);
        delete g;
        ASSERT_EQ(upper->calls.size(), 2u);
        ASSERT_EQ(lower->calls.size(), 2u);
        ASSERT_EQ(eyeCell->calls.size(), 1u);
        // The upper pair turns by 9 degrees at phase 9 and the lower pair by 4.5.
        const double a = phase == 9 ? pi / 20 : 0.0;
        const double h = a / 2;
        // Upper left, upper right, lower left, lower right. Unturned, the centres lie 32 to either
        // side and 24 above or 16 below the body: (168, 126), (232, 126), (168, 166) and (232,
        // 166). A turn carries these offsets round the body, with the left and right wings going
        // opposite ways.
        const Wing wings[] = {
            {float(x - 32 * std::cos(a) - 24 * std::sin(a)),
             float(y + 32 * std::sin(a) - 24 * std::cos(a)), float(std::cos(-a)),
             float(std::sin(-a)), false},
            {float(x + 32 * std::cos(a) + 24 * std::sin(a)),
             float(y + 32 * std::sin(a) - 24 * std::cos(a)), float(std::cos(a)), float(std::sin(a)),
             true},
            {float(x - 32 * std::cos(h) - 16 * std::sin(h)),
             float(y + 16 * std::cos(h) - 32 * std::sin(h)), float(std::cos(h)), float(std::sin(h)),
             false},
            {float(x + 32 * std::cos(h) + 16 * std::sin(h)),
             float(y + 16 * std::cos(h) - 32 * std::sin(h)), float(std::cos(-h)),
             float(std::sin(-h)), true},
        };
        const GraphicsTesting::RecordingImage::Call* calls[] = {&upper->calls[0], &upper->calls[1],
                                                                &lower->calls[0], &lower->calls[1]};
        for (int i = 0; i < 4; ++i) {
            SCOPED_TRACE("wing " + std::to_string(i));
            const PlayTesting::Placement p = PlayTesting::PlacementOf(*calls[i], 64.0f);
            // Every drawing operation places by pixel centres, half a pixel up and left.
            EXPECT_NEAR(p.centreX, wings[i].centreX - 0.5f, 1e-3f);
            EXPECT_NEAR(p.centreY, wings[i].centreY - 0.5f, 1e-3f);
            EXPECT_NEAR(p.a, wings[i].a, 1e-5f);
            EXPECT_NEAR(p.b, wings[i].b, 1e-5f);
            // The right wings reuse the left ones' picture flipped, so their first corner starts
            // at the far end of the texture.
            EXPECT_EQ(calls[i]->vertices[0].u, wings[i].mirrored ? 1.0f : 0.0f);
        }
        Qor::Angle look(game.player->x - x, game.player->y - y, false);
        const PlayTesting::Placement e = PlayTesting::PlacementOf(eyeCell->calls[0], 32.0f);
        EXPECT_NEAR(e.centreX, x - 0.5f, 1e-3f);
        EXPECT_NEAR(e.centreY, y - 0.5f, 1e-3f);
        // The eye is turned by the heading to the ship less a quarter: cos(look - 90) is sin(look)
        // and sin(look - 90) is -cos(look). For a ship straight below, look is 90 and the picture
        // stays upright.
        EXPECT_NEAR(e.a, look.GetSin(), 1e-5f);
        EXPECT_NEAR(e.b, -look.GetCos(), 1e-5f);
    }
}

// What sets one base apart from the next: how to make it, the sheet it needs, the random numbers
// its constructor takes and its circle's radius.
struct BaseCase {
    const char* name;
    std::function<Qor::Enemy*()> make;
    int sheet;
    uint64_t draws;
    float radius;
};

const BaseCase kBases[] = {
    {"WingEyeBase", [] { return new Qor::WingEyeBase(10, 200, 200); }, Qor::kWingEyeSheetId, 1, 30},
    {"DarkBallBase", [] { return new Qor::DarkBallBase(10, 200, 200); }, Qor::kDarkBallSheetId, 0,
     32},
    {"FireBase", [] { return new Qor::FireBase(10, 200, 200); }, Qor::kFlameSheetId, 0, 30},
    {"SpinSpinBase", [] { return new Qor::SpinSpinBase(10, 200, 200); }, Qor::kSpinSpinSheetId, 0,
     16},
};

// Only the winged eye draws from the generator (its start phase); each base has its circle.
TEST_F(EnemyBasesTest, OnlyTheWingedEyeDrawsARandomNumber) {
    for (const BaseCase& c : kBases) {
        // Measured around each construction alone. The count matters because one draw more or less
        // would shift every later random number of the run.
        const uint64_t before = game.uniformDraws;
        // The enemy is not handed to the panel, so the test owns it and frees it.
        std::unique_ptr<Qor::Enemy> enemy(c.make());
        EXPECT_EQ(game.uniformDraws - before, c.draws) << c.name;
        ASSERT_TRUE(enemy->hitShape) << c.name;
        EXPECT_EQ(static_cast<Qor::Circle&>(*enemy->hitShape).radius, c.radius) << c.name;
        EXPECT_FALSE(enemy->offFieldRemoval || enemy->invincible) << c.name;
    }
}

TEST_F(EnemyBasesTest, TheFlameShowsThirtyCellsFivePerRow) {
    Qor::FireBase fire(10, 200, 200);
    auto* animation = static_cast<Vesk::Game::AnimationImage*>(fire.flame.Get());
    ASSERT_TRUE(animation);
    ASSERT_EQ(animation->frames.Count(), 30u);
    // Cell i lies at column i % 5 and row i / 5, each 128 wide and high: cell 29 is column 4, row
    // 5, hence (512, 640). One step a cell makes the whole flame last 30 steps.
    const struct {
        uint32_t i, x, y;
    } cells[] = {{0, 0, 0}, {4, 512, 0}, {5, 0, 128}, {29, 512, 640}};
    for (const auto& c : cells) {
        auto* cell = static_cast<Vesk::Game::DivImage*>(animation->frames[c.i].image.Get());
        EXPECT_EQ(cell->x, c.x) << c.i;
        EXPECT_EQ(cell->y, c.y) << c.i;
        EXPECT_EQ(cell->width, 128u);
        EXPECT_EQ(animation->frames[c.i].duration, 1u);
    }
}

// Without its sheet a base draws nothing and still dies, leaving its explosion; with the sheet
// it draws.
TEST_F(EnemyBasesTest, ABaseWithoutItsSheetDrawsNothingAndStillDies) {
    // This is the registry's own map, not a copy, so whatever is taken out here must be put back
    // for the tests that follow.
    Qor::ImageRegistry::ImageMap& images = Qor::ImageRegistry::GetInstance().images;
    for (const BaseCase& c : kBases) {
        for (bool registered : {true, false}) {
            SCOPED_TRACE(std::string(c.name) + (registered ? "" : " without its sheet"));
            // Holding this handle keeps the sheet alive while it is out of the map. It has to go
            // before the enemy is made, so that neither the constructor nor Draw can find it.
            Vesk::Ptr<Vesk::Game::Image> sheet = images[c.sheet];
            if (!registered) images.erase(c.sheet);
            std::unique_ptr<Qor::Enemy> enemy(c.make());
            {
                // Lives only around the drawing, so that it records nothing from the death below.
                GraphicsTesting::DrawRecorder recorder;
                Vesk::Game::Graphics2D* g = Vesk::Game::Graphics::GetInstance()->CreateGraphics2D();
                enemy->Draw(g);
                delete g;
                EXPECT_EQ(recorder.entries.empty(), !registered);
            }
            // Put back before the next case. Nothing above it in the loop is an ASSERT, so a
            // failed check can't skip this line.
            images[c.sheet] = sheet;
            const size_t explosions = game.effectLayers[3].size();
            // Exactly the 10 hit points every base in the table starts with, so a single blow
            // kills it. The explosion must appear in both rounds, as it doesn't depend on the
            // base's own sheet.
            enemy->Damage(10);
            EXPECT_FALSE(enemy->alive);
            EXPECT_EQ(game.effectLayers[3].size(), explosions + 1);
        }
    }
}

} // namespace
