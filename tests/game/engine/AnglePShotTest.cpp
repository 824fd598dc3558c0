// The straight shot, the volleys of the three ships, their rhythm and the bombs they throw.
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <vector>

#include <dinput.h>

#include "ShipTestSupport.h"
#include "framework/game/graphics/Graphics.h"
#include "framework/game/image/ColorImage.h"
#include "game/engine/AnglePShot.h"
#include "game/engine/HomingBomb1.h"
#include "game/engine/HomingBomb2.h"
#include "game/engine/HomingPShot.h"
#include "game/engine/LaserPShot.h"
#include "game/engine/Player1.h"
#include "game/engine/Player2.h"
#include "game/engine/Player3.h"
#include "game/engine/PutBomb.h"
#include "game/engine/TriangleBomb1.h"
#include "game/engine/TriangleBomb2.h"
#include "tests/framework/game/graphics/RecordingImage.h"

namespace {

using namespace ShipTesting;
using Qor::InputWord;

// The shot and slow bits are or-ed into one input word below where a step has to hold both.
constexpr InputWord kShot = Qor::kInputShot, kSlow = Qor::kInputSlow, kBomb = Qor::kInputBomb;

// The expected value takes the same degree conversion as the ship's headings, so the tests can
// compare floats exactly and need no tolerance.
float radiansOf(float degrees) {
    return Qor::Angle(degrees).radians;
}

class ShipVolleyTest : public ShipTest {};

TEST_F(ShipVolleyTest, TheRunsShipIsTheShipChosen) {
    EXPECT_NE(dynamic_cast<Qor::Player1*>(&start(0)), nullptr);
    EXPECT_NE(dynamic_cast<Qor::Player2*>(&start(1)), nullptr);
    EXPECT_NE(dynamic_cast<Qor::Player3*>(&start(2)), nullptr);
    // This ship is never given to a run, so the test owns it and deletes it itself.
    Qor::Player* other = Qor::MakeShip(3);
    EXPECT_NE(dynamic_cast<Qor::Player3*>(other), nullptr) << "any other value: ship 2's";
    delete other;
}

// One row is a ship, its mode and the headings in degrees. Since y grows downwards, -90 is
// straight up, and -83 and -97 lean 7 degrees to either side of it.
struct VolleyCase {
    const char* name;
    int32_t ship;
    bool slow;
    // The nose shots, in creation order.
    std::vector<float> headings;
};

// Each row starts a new run, holds the shot for a single step and reads what that step added. The
// order of the shots is part of the expectation, because the checks go by index: nose shots first,
// then those of the options.
TEST_F(ShipVolleyTest, EachShipsVolleyInCreationOrder) {
    const VolleyCase cases[] = {
        {"ship 0", 0, false, {-90, -83, -97, -76, -104}},
        {"ship 0 slow", 0, true, {-90, -83, -97, -87, -93}},
        {"ship 1", 1, false, {-90, -83, -97, -76, -104}},
        {"ship 1 slow", 1, true, {-90, -83, -97, -87, -93}},
        {"ship 2", 2, false, {-90, -83, -97, -76, -104, -70, -110}},
        {"ship 2 slow", 2, true, {-90, -83, -97, -87, -93, -79, -101}},
    };
    for (const VolleyCase& c : cases) {
        Qor::Player& p = start(c.ship);
        // The level is set by hand and the slow key is held as well, so that a single step already
        // gives the slow volley instead of one on the way into slow mode.
        p.slowLevel = c.slow ? 10 : 0;
        // The length of the list before the step marks where the new shots begin, which counts on
        // new shots being appended.
        const size_t before = game().playerShots.size();
        shipStep(kShot | (c.slow ? kSlow : 0));
        const std::vector<Qor::AnglePShot*> shots =
            OfType<Qor::AnglePShot>(game().playerShots, before);
        // Ship 2's options fire straight shots of the same class as the nose shots, so its total
        // is 7 + 2 = 9. The other ships add none of this class.
        const size_t options = c.ship == 2 ? 2 : 0;
        ASSERT_EQ(shots.size(), c.headings.size() + options) << c.name;
        for (size_t i = 0; i < c.headings.size(); ++i) {
            Qor::AnglePShot& s = *shots[i];
            EXPECT_EQ(s.heading.radians, radiansOf(c.headings[i])) << c.name << " " << i;
            EXPECT_EQ(s.x, p.x) << c.name;
            EXPECT_EQ(s.y, p.y - 30.0f) << c.name;
            EXPECT_EQ(s.speed, 12.0f) << c.name;
            EXPECT_EQ(s.vx, 12.0f * s.heading.cos) << c.name;
            EXPECT_EQ(s.power, 1) << c.name;
            EXPECT_EQ(RadiusOf(s.hitShape), 15.0f) << c.name;
            EXPECT_FALSE(s.piercing);
        }
        // The options stand at (x +- 40, y) out of slow mode and (x +- 10, y - 40) in it.
        const float ox = c.slow ? 10.0f : 40.0f, oy = c.slow ? -40.0f : 0.0f;
        // Option 0 stands to the right of the ship and option 1 to the left. Their shots are told
        // from the nose shots by speed 13 and power 4.
        for (size_t k = 0; k < options; ++k) {
            Qor::AnglePShot& s = *shots[c.headings.size() + k];
            EXPECT_EQ(s.x, k == 0 ? p.x + ox : p.x - ox) << c.name;
            EXPECT_EQ(s.y, p.y + oy) << c.name;
            EXPECT_EQ(s.heading.radians, radiansOf(-90)) << c.name;
            EXPECT_EQ(s.speed, 13.0f);
            EXPECT_EQ(s.power, 4);
            EXPECT_EQ(RadiusOf(s.hitShape), 15.0f);
        }
        // Ship 0's options throw homing shots instead, two from each. The straight shots checked
        // above are its nose shots alone.
        if (c.ship != 0) continue;
        const std::vector<Qor::HomingPShot*> homing =
            OfType<Qor::HomingPShot>(game().playerShots, before);
        ASSERT_EQ(homing.size(), 4u) << c.name;
        // The first pair leaves the right option and the second the left, mirrored about -90: -60
        // pairs with -120, and -30 with -150. Slow mode moves just the outer shot of each pair,
        // from 30 degrees beyond the inner one to 15 on the near side of it.
        const float headings[4] = {-60, c.slow ? -75.0f : -30.0f, -120, c.slow ? -105.0f : -150.0f};
        for (size_t k = 0; k < 4; ++k) {
            Qor::HomingPShot& s = *homing[k];
            EXPECT_EQ(s.heading.radians, radiansOf(headings[k])) << c.name << " " << k;
            EXPECT_EQ(s.x, k < 2 ? p.x + ox : p.x - ox) << c.name << " " << k;
            EXPECT_EQ(s.y, p.y + oy) << c.name;
            EXPECT_EQ(s.vx, 8.0f * s.heading.cos);
            EXPECT_EQ(s.power, 3);
            EXPECT_EQ(RadiusOf(s.hitShape), 6.0f);
        }
    }
}

// The shot is held for the first `held` of `steps` steps. The two lists name the steps at which a
// volley, or homing shots, must leave.
struct CadenceCase {
    const char* name;
    int32_t ship;
    int32_t held;
    int32_t steps;
    std::vector<int> volleys;
    std::vector<int> homing;
};

// Steps from 1 at which a volley left, with the shot held for the first `held` steps.
TEST_F(ShipVolleyTest, VolleysEveryFiveStepsWhileFiringAndAfter) {
    // The rows fit firing that runs on for 14 steps after release: 16 + 14 = 30 ends before a
    // volley at 31, while 18 + 14 = 32 still reaches it. Homing shots come with every second
    // volley, at 1, 11 and 21.
    const CadenceCase cases[] = {
        {"ship 0 held", 0, 20, 20, {1, 6, 11, 16}, {1, 11}},
        {"ship 1 held", 1, 20, 20, {1, 6, 11, 16}, {}},
        {"ship 2 held", 2, 20, 20, {1, 6, 11, 16}, {}},
        {"ship 2 for 18", 2, 18, 40, {1, 6, 11, 16, 21, 26, 31}, {}},
        {"ship 2 for 16", 2, 16, 40, {1, 6, 11, 16, 21, 26}, {}},
        {"ship 0 for 12", 0, 12, 40, {1, 6, 11, 16, 21, 26}, {1, 11, 21}},
    };
    for (const CadenceCase& c : cases) {
        start(c.ship);
        std::vector<int> volleys, homing;
        for (int s = 1; s <= c.steps; ++s) {
            const size_t before = game().playerShots.size();
            // A volley is recognised by its sound, so the count is taken before the step and
            // compared after it.
            const int sounds = SoundCount("sound/pshot.wav");
            shipStep(s <= c.held ? kShot : 0);
            if (SoundCount("sound/pshot.wav") > sounds) volleys.push_back(s);
            if (!OfType<Qor::HomingPShot>(game().playerShots, before).empty()) homing.push_back(s);
        }
        EXPECT_EQ(volleys, c.volleys) << c.name;
        EXPECT_EQ(homing, c.homing) << c.name;
        // The total is compared without subtracting an earlier count, so each case has to begin
        // with no shot sounds counted.
        EXPECT_EQ(SoundCount("sound/pshot.wav"), int(c.volleys.size())) << "one sound a volley";
    }
}

// Volleys leave at steps 1, 6, 11 and 16, so 16 is the smallest number of steps that gives four.
// The shot comes from the Z key here, not from a ready input word.
TEST_F(ShipVolleyTest, FourVolleysSoundFourTimes) {
    start(1);
    for (int s = 0; s < 16; ++s)
        step({DIK_Z});
    EXPECT_EQ(SoundCount("sound/pshot.wav"), 4);
}

// Both timers are the values left after the step that throws the bomb.
struct BombCase {
    const char* name;
    int32_t ship;
    bool slow;
    int32_t invincible;
    int32_t bombTimer;
    const char* sound;
};

TEST_F(ShipVolleyTest, EachShipsBomb) {
    // Invincibility outlasts the bomb in each row, by 20 steps for ships 0 and 1 (260 against 240)
    // and by 10 for ship 2.
    const BombCase cases[] = {
        {"ship 0", 0, false, 260, 240, "sound/bomb1.wav"},
        {"ship 0 slow", 0, true, 200, 180, "sound/bomb1.wav"},
        {"ship 1", 1, false, 150, 130, "sound/bomb2.wav"},
        {"ship 1 slow", 1, true, 170, 150, "sound/bomb2.wav"},
        {"ship 2", 2, false, 270, 260, "sound/bomb3.wav"},
        {"ship 2 slow", 2, true, 270, 260, "sound/bomb3.wav"},
    };
    for (const BombCase& c : cases) {
        Qor::Player& p = start(c.ship);
        // Sounds started before the bomb are dropped, so that a count of 1 can come from this step
        // alone.
        Qor::ClearStartedSounds();
        shipStep(kBomb | (c.slow ? kSlow : 0));
        EXPECT_EQ(p.invincibleTimer, c.invincible) << c.name;
        EXPECT_EQ(p.bombTimer, c.bombTimer) << c.name;
        EXPECT_EQ(SoundCount(c.sound), 1) << c.name;
        const auto& bombs = game().bombs;
        if (c.ship == 0) {
            // Eight orbs of the expected class among eight bombs leave no room for another class,
            // which the static_casts below depend on.
            const size_t orbs = c.slow ? OfType<Qor::HomingBomb2>(bombs).size()
                                       : OfType<Qor::HomingBomb1>(bombs).size();
            EXPECT_EQ(orbs, 8u) << c.name;
            ASSERT_EQ(bombs.size(), 8u) << c.name;
            int i = 0;
            for (Qor::Bomb* b : bombs) {
                const Qor::Angle& orbit = c.slow ? static_cast<Qor::HomingBomb2*>(b)->orbitAngle
                                                 : static_cast<Qor::HomingBomb1*>(b)->orbitAngle;
                // The orbits lie 45 degrees apart starting at 22.5, so orb 1 is at 67.5. The
                // comparison is exact, so the order of the float operations matters: regrouping
                // them could change the last bit.
                EXPECT_EQ(orbit.radians,
                          float(i * 45) * Qor::kPi * (1.0f / 180.0f) + Qor::kPi / 8.0f);
                EXPECT_EQ(b->power, 2);
                EXPECT_EQ(RadiusOf(b->hitShape), 45.0f);
                EXPECT_EQ(b->x, 0.0f) << "placed by its first step";
                ++i;
            }
        } else if (c.ship == 1 && c.slow) {
            const std::vector<Qor::TriangleBomb1*> one = OfType<Qor::TriangleBomb1>(bombs);
            ASSERT_EQ(bombs.size(), 1u);
            ASSERT_EQ(one.size(), 1u);
            EXPECT_EQ(one[0]->x, p.x);
            EXPECT_EQ(one[0]->y, p.y);
            EXPECT_EQ(one[0]->vy, -1.0f);
            EXPECT_EQ(one[0]->power, 5);
            EXPECT_EQ(RadiusOf(one[0]->hitShape), 220.0f);
        } else if (c.ship == 1) {
            const std::vector<Qor::TriangleBomb2*> six = OfType<Qor::TriangleBomb2>(bombs);
            ASSERT_EQ(bombs.size(), 6u);
            ASSERT_EQ(six.size(), 6u);
            for (size_t k = 0; k < 6; ++k) {
                Qor::TriangleBomb2& t = *six[k];
                // The six headings are 60 degrees apart starting at 30, and each triangle starts
                // 30 pixels from the ship along its own heading.
                const float r = Qor::kPi / 6.0f + float(k) * (Qor::kPi / 3.0f);
                EXPECT_EQ(t.heading.radians, r) << k;
                // The position is worked out here with the standard library's cosine, which may
                // round differently from the engine's, hence the tolerance. The velocity below
                // uses the heading's own cosine and can be compared exactly.
                EXPECT_NEAR(t.x, p.x + 30.0f * std::cos(r), 1e-4) << k;
                EXPECT_NEAR(t.y, p.y + 30.0f * std::sin(r), 1e-4) << k;
                EXPECT_EQ(t.vx, 4.0f * t.heading.cos);
                EXPECT_EQ(t.power, 2);
                EXPECT_EQ(RadiusOf(t.hitShape), 143.0f);
            }
        } else {
            const std::vector<Qor::PutBomb*> one = OfType<Qor::PutBomb>(bombs);
            ASSERT_EQ(bombs.size(), 1u);
            ASSERT_EQ(one.size(), 1u);
            EXPECT_EQ(one[0]->x, p.x);
            EXPECT_EQ(one[0]->y, p.y);
            EXPECT_FALSE(one[0]->hitShape) << "no circle before its first step";
            EXPECT_EQ(one[0]->power, 0);
        }
    }
}

TEST_F(ShipVolleyTest, ShotsLeaveBeyondTheMargin) {
    start(0);
    // The limits themselves still count as inside: x = 590 stays and 590.5 leaves, x = -50 stays
    // and -50.5 leaves.
    const struct {
        float x, y;
        bool stays;
    } cases[] = {{590, 300, true},     {300, -53, true},     {-50, 300, true},    {300, 651, true},
                 {590.5f, 300, false}, {300, -53.5f, false}, {-50.5f, 300, false}};
    for (const auto& c : cases) {
        Qor::Angle heading(0.0f);
        // Speed 0 keeps the shot where it was put, so Update judges exactly the listed position.
        // It is never drawn, so it gets no picture.
        Qor::AnglePShot shot(heading, 0.0f, 1, {}, Vesk::MakePtr<Qor::Circle>(15.0f), c.x, c.y);
        shot.Update();
        EXPECT_EQ(shot.alive, c.stays) << c.x << ", " << c.y;
    }
}

// A picture that points up is drawn along the heading, half transparent for the main shot.
TEST_F(ShipVolleyTest, MainShotsAreDrawnAlongTheirHeading) {
    start(0);
    auto image = Vesk::MakePtr<GraphicsTesting::RecordingImage>(16, 32);
    Qor::Angle heading(0.0f);
    Qor::AnglePShot shot(heading, 12.0f, 1, image, {}, 100.0f, 200.0f);
    Vesk::Game::Graphics2D* g = Vesk::Game::Graphics::GetInstance()->CreateGraphics2D();
    shot.Draw(g);
    delete g;
    ASSERT_EQ(image->calls.size(), 1u);
    // The top left corner of a 16 by 32 picture lies at (-8, -16) from its centre. A quarter turn
    // takes it to (16, -8), so it ends at (116, 192). Recorded vertices lie half a pixel up and
    // left of that, which the added 0.5 undoes.
    const Vesk::Game::Vertex2D& first = image->calls[0].vertices[0];
    // The picture's top left corner ends at the front right of a shot flying right.
    EXPECT_NEAR(first.x + 0.5f, 100.0f + 16.0f, 1e-4);
    EXPECT_NEAR(first.y + 0.5f, 200.0f - 8.0f, 1e-4);
    const Vesk::Ptr<Vesk::Game::Image> main = Qor::MakeMainShotImage();
    auto* tint = dynamic_cast<Vesk::Game::ColorImage*>(main.Get());
    ASSERT_NE(tint, nullptr);
    // White leaves the picture's colours as they are, and the alpha of 0x80 makes it half
    // transparent.
    EXPECT_EQ(tint->colour, 0x80FFFFFFu);
}

struct BombDrawCase {
    const char* name;
    // Builds the bomb around the picture it is given, so that its draw calls land in the recorder.
    std::function<Qor::Bomb*(const Vesk::Ptr<Vesk::Game::Image>&)> make;
    size_t calls;
    // Half the distance between the first two corners over half the picture's width.
    float scale;
};

// Every bomb draws additively and leaves the context as it found it.
TEST_F(ShipVolleyTest, BombsAreDrawnAdditivelyAtTheirScale) {
    start(0);
    Qor::Angle orbit(0.0f);
    const BombDrawCase cases[] = {
        {"normal orb", [&](const auto& i) { return new Qor::HomingBomb1(orbit, i); }, 1, 1.0f},
        {"slow orb", [&](const auto& i) { return new Qor::HomingBomb2(orbit, i); }, 1, 1.0f},
        {"large triangle", [](const auto& i) { return new Qor::TriangleBomb1(i, 100, 100); }, 2,
         1.0f},
        {"small triangle",
         [&](const auto& i) { return new Qor::TriangleBomb2(orbit, i, 100, 100); }, 2, 0.65f},
    };
    Vesk::Game::Graphics2D* g = Vesk::Game::Graphics::GetInstance()->CreateGraphics2D();
    for (const BombDrawCase& c : cases) {
        auto image = Vesk::MakePtr<GraphicsTesting::RecordingImage>(128, 128);
        Qor::Bomb* bomb = c.make(image);
        game().AddBomb(bomb);
        // The first step has to come before Draw, because orbs get their position from it.
        bomb->Update();
        bomb->Draw(g);
        // The context is shared by all the cases, so a blend mode left behind would carry over
        // into the next bomb's drawing.
        EXPECT_EQ(g->blend, Vesk::Game::kBlendAlpha) << c.name;
        ASSERT_EQ(image->calls.size(), c.calls) << c.name;
        for (const auto& call : image->calls)
            EXPECT_EQ(call.blend, Vesk::Game::kBlendAdditive) << c.name;
        const auto& v = image->calls[0].vertices;
        // The first two corners span the picture's width of 128 times the scale: 83.2 / 128 = 0.65
        // for the small triangle.
        EXPECT_NEAR(std::hypot(v[1].x - v[0].x, v[1].y - v[0].y) / 128.0f, c.scale, 1e-5) << c.name;
    }
    delete g;
}

} // namespace
