// The item: its construction (timers, pictures, the draws of the point kinds), its pop, fall and
// flight to the player, its end and its drawing.
#include <gtest/gtest.h>

#include <memory>
#include <random>

#include "PlayTestSupport.h"
#include "framework/game/graphics/Graphics.h"
#include "framework/game/graphics/Graphics2D.h"
#include "framework/game/image/DivImage.h"
#include "framework/game/image/ExtendImage.h"
#include "game/app/data/ImageRegistry.h"
#include "game/engine/StateHash.h"

namespace {

using namespace PlayTesting;

// Items are made by hand and updated or drawn by the test itself, never added to the run, so
// nothing else moves them. The run supplies the player and the random numbers.
class ItemTest : public RunTest {
protected:
    Qor::Player& player() { return *run->player; }
    // A point item whose pop ends in its next update, standing at (x, y).
    std::unique_ptr<Qor::Item> popped(float x, float y, int32_t kind = 0) {
        auto item = std::make_unique<Qor::Item>(x, y, 0, 0, kind);
        // Cuts the pop to one update: the next one brings the timer to 0 and already falls or
        // homes.
        item->popTimer = 1;
        return item;
    }
};

// A 32 by 32 piece of a sheet, named by its top-left pixel. The sheet pointer is for comparing
// only; null stands for no picture.
struct Cell {
    Vesk::Game::Image* sheet;
    uint32_t x, y;
};

// Another class of image fails the test and gives an empty cell, so the caller's checks go on
// without a null dereference.
Cell cellOf(Vesk::Game::Image* image) {
    auto* div = dynamic_cast<Vesk::Game::DivImage*>(image);
    EXPECT_NE(div, nullptr);
    if (!div) return {};
    EXPECT_EQ(div->width, 32u);
    EXPECT_EQ(div->height, 32u);
    return {div->sheet.Get(), div->x, div->y};
}

TEST_F(ItemTest, EachKindTakesItsCellsTimersAndDraws) {
    const Qor::ImageRegistry& registry = Qor::ImageRegistry::GetInstance();
    Vesk::Game::Image* items = registry.items.Get();
    Vesk::Game::Image* dream = registry.dreamItems.Get();
    // Kinds 0 to 2 take a glow from 128 pixels further down their sheet and start with no homing
    // speed. The others have no glow and start at 8; 7 and 8 pop for a single update, and 9 has no
    // picture at all.
    struct Case {
        int32_t kind;
        Cell image, glow; // sheet null: none
        int32_t popTimer;
        float homingSpeed;
    } cases[] = {
        {0, {items, 0, 0}, {items, 0, 128}, 40, 0},
        {1, {items, 32, 0}, {items, 32, 128}, 40, 0},
        {2, {items, 64, 0}, {items, 64, 128}, 40, 0},
        {3, {dream, 64, 0}, {}, 40, 8},
        {4, {dream, 0, 32}, {}, 40, 8},
        {5, {dream, 32, 0}, {}, 40, 8},
        {6, {dream, 0, 0}, {}, 40, 8},
        {7, {dream, 0, 96}, {}, 1, 8},
        {8, {dream, 0, 64}, {}, 1, 8},
        {9, {}, {}, 40, 8},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.kind);
        // Copied before the item is built, so the copy gives the same numbers the constructor is
        // about to draw.
        std::mt19937 reference = run->rng;
        const uint64_t draws = run->uniformDraws;
        Qor::Item item(10, 20, 0, 0, c.kind);
        EXPECT_FALSE(item.hitShape) << "no shape during the pop";
        EXPECT_EQ(item.popTimer, c.popTimer);
        EXPECT_EQ(item.homingSpeed, c.homingSpeed);
        EXPECT_EQ(bool(item.glowImage), c.glow.sheet != nullptr);
        EXPECT_EQ(bool(item.image), c.image.sheet != nullptr);
        if (c.glow.sheet) {
            const Cell glow = cellOf(item.glowImage.Get());
            EXPECT_EQ(glow.sheet, c.glow.sheet);
            EXPECT_EQ(glow.x, c.glow.x);
            EXPECT_EQ(glow.y, c.glow.y);
        }
        if (c.image.sheet) {
            Vesk::Game::Image* picture = item.image.Get();
            // Kinds from 3 on wrap the cell in an image that shows it at 8 by 8, so the cell is
            // looked for inside the wrapper. Kind 9 does not get here, its sheet being null.
            if (c.kind >= 3) {
                EXPECT_EQ(item.image->GetWidth(), 8u);
                EXPECT_EQ(item.image->GetHeight(), 8u);
                picture = dynamic_cast<Vesk::Game::ExtendImage&>(*item.image).image.Get();
            }
            const Cell image = cellOf(picture);
            EXPECT_EQ(image.sheet, c.image.sheet);
            EXPECT_EQ(image.x, c.image.x);
            EXPECT_EQ(image.y, c.image.y);
        }
        if (c.kind < 3) {
            // The two lines below repeat the draws, which means something only if there were
            // exactly two.
            ASSERT_EQ(run->uniformDraws - draws, 2u);
            // The order matters: the first draw is the spin, the second its step. Draws of 0.5
            // would give 180 and 1.45.
            Qor::Angle spin(Uniform(reference) * 360.0f);
            Qor::Angle spinStep(Uniform(reference) * 0.5f + 1.2f);
            EXPECT_EQ(item.spin.radians, spin.radians);
            EXPECT_EQ(item.spin.cos, spin.GetCos());
            EXPECT_EQ(item.spinStep.radians, spinStep.radians);
            EXPECT_EQ(item.spinStep.sin, spinStep.GetSin());
            // Both forms of each angle are filled at construction, which is why cos and sin can be
            // read as fields above.
            EXPECT_TRUE(item.spin.hasRadians && item.spin.hasCosSin);
            EXPECT_TRUE(item.spinStep.hasRadians && item.spinStep.hasCosSin);
        } else {
            // A draw too many here would shift every later random number of the run.
            EXPECT_EQ(run->uniformDraws, draws);
        }
    }
}

TEST_F(ItemTest, PopsDecelerating_ThenFallsToTwoPixelsAStep) {
    // The fourth argument is the pop's way in y: after 39 of the 40 updates the item stands 0.04
    // short of -60.
    Qor::Item item(0, 0, 0, -60, 0);
    for (int i = 0; i < 39; ++i)
        item.Update();
    EXPECT_EQ(item.y, -59.9624596f);
    EXPECT_EQ(item.x, 0.0f);
    EXPECT_FALSE(item.hitShape);

    item.Update(); // 40: the pop ends and the fall starts in the same update
    ASSERT_TRUE(item.hitShape);
    EXPECT_EQ(static_cast<Qor::Circle&>(*item.hitShape).radius, 8.0f);
    EXPECT_EQ(item.popTimer, 0);
    EXPECT_EQ(item.vx, 0.0f);
    EXPECT_EQ(item.vy, 0.1f);
    EXPECT_EQ(item.ay, 0.1f);
    // The speed gains 0.1 an update, from 0.1 at update 40 to 2 at update 59. The sum in single
    // precision is 2.00000024, and the acceleration goes to 0 only in the update after, the 60th.
    for (int update = 41; update <= 62; ++update) {
        item.Update();
        SCOPED_TRACE(update);
        if (update >= 59) {
            EXPECT_EQ(item.vy, 2.00000024f);
        }
        EXPECT_EQ(item.ay, update >= 60 ? 0.0f : 0.1f);
    }
    // 40 less 62 updates.
    EXPECT_EQ(item.popTimer, -22) << "the timer counts on below 0";
}

TEST_F(ItemTest, ShotItemsFlyAtThePlayerOnTheirFirstUpdate) {
    for (int32_t kind : {7, 8}) {
        SCOPED_TRACE(kind);
        // Straight above the player, so the whole speed goes into vy and vx stays exactly 0.
        Qor::Item item(player().x, player().y - 100, 0, 0, kind);
        item.Update();
        // The starting 8 rises by 0.2 before the move, so the first step is already 8.2 long.
        EXPECT_EQ(item.homingSpeed, 8.2f);
        EXPECT_EQ(item.vx, 0.0f);
        EXPECT_EQ(item.vy, 8.2f);
        EXPECT_EQ(item.y, player().y - 100 + 8.2f);
    }
}

// Strictly inside 120 pixels; the first rise comes in the step homing starts.
TEST_F(ItemTest, PointItemsHomeInside120Pixels) {
    // The offsets (72, 96) are exactly 120 away, as 5184 + 9216 = 14400, and do not home; (-71.9,
    // 96) is about 119.94 away and does. The speed starts at 3 and has its first rise of 0.2 in
    // the same update.
    struct Case {
        float dx, dy;
        float speed;
    } cases[] = {{119, 0, 3.2f}, {120, 0, 0}, {0, -119.5f, 3.2f}, {72, 96, 0}, {-71.9f, 96, 3.2f}};
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.dx << ", " << c.dy);
        auto item = popped(player().x + c.dx, player().y + c.dy);
        item->Update();
        EXPECT_EQ(item->homingSpeed, c.speed);
        if (c.speed == 0) {
            EXPECT_EQ(item->vy, 0.1f) << "falls";
        }
    }
}

// The sum is taken in single precision: it settles just above 10.2 by a different road from
// each start.
TEST_F(ItemTest, HomingSpeedRisesByAFifthUntilTen) {
    // Kind 3 homes from 500 pixels away, where a point item would only fall.
    struct Case {
        int32_t kind;
        float dx;
        float settles;
    } cases[] = {{0, 100, 10.1999941f}, {3, 500, 10.1999979f}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.kind);
        auto item = popped(player().x + c.dx, player().y, c.kind);
        float want = c.kind == 0 ? 3.0f : 8.0f;
        for (int i = 0; i < 60; ++i) {
            // Repeats the float additions one by one, so that the rounding is the same. From 3,
            // the 35th rise ends just under 10 and a 36th follows; from 8, the tenth does and an
            // eleventh follows. That is why both settle near 10.2 and not at 10.
            if (want < 10.0f) want += 0.2f;
            item->Update();
            ASSERT_EQ(item->homingSpeed, want) << "update " << i + 1;
        }
        EXPECT_EQ(item->homingSpeed, c.settles);
    }
}

TEST_F(ItemTest, UnderTheBarrierEveryFinishedPopHomes) {
    player().barrierOn = true;
    for (int32_t kind : {0, 1, 2, 5}) {
        SCOPED_TRACE(kind);
        auto item = popped(10, 10, kind);
        // The same item with its full pop of 40 updates, to show that the barrier does not cut a
        // pop short.
        Qor::Item popping(10, 10, 0, 0, kind);
        item->Update();
        popping.Update();
        // Under the barrier point items start at 8 as well, not at the 3 they have when the player
        // is near.
        EXPECT_EQ(item->homingSpeed, 8.2f);
        EXPECT_EQ(popping.homingSpeed, kind >= 3 ? 8.0f : 0.0f) << "not during the pop";
    }
}

// Dream items go (after one last move); homing point items drop at 2; falling ones fall on.
TEST_F(ItemTest, APlayerStartingToDieClearsDreamItemsAndDropsHomingOnes) {
    auto dream = popped(player().x + 50, player().y, 3);
    // Its timer is still far from 0 when the player starts to die, so this covers a dream item in
    // mid-pop.
    Qor::Item popping(player().x, player().y - 200, 0, -10, 4);
    auto homing = popped(player().x + 50, player().y, 0);
    auto falling = popped(player().x + 300, player().y, 1);
    // One update with a living player first, so that the near items are already homing.
    for (Qor::Item* item : {dream.get(), &popping, homing.get(), falling.get()})
        item->Update();
    // Without this, the later check for a speed of 0 would also pass for an item that never homed.
    ASSERT_GT(homing->homingSpeed, 0.0f);
    const float dreamY = dream->y;
    player().deathTimer = 1;
    for (Qor::Item* item : {dream.get(), &popping, homing.get(), falling.get()})
        item->Update();
    EXPECT_FALSE(dream->alive);
    EXPECT_EQ(dream->y, dreamY + 2.0f) << "the update goes on: it drops";
    EXPECT_FALSE(popping.alive);
    EXPECT_TRUE(homing->alive);
    EXPECT_EQ(homing->homingSpeed, 0.0f);
    EXPECT_EQ(homing->vx, 0.0f);
    EXPECT_EQ(homing->vy, 2.0f);
    EXPECT_EQ(homing->ay, 0.0f);
    EXPECT_TRUE(falling->alive);
    // Its second step of falling, 0.1 + 0.1: the death changes nothing for it.
    EXPECT_EQ(falling->vy, 0.2f);
    EXPECT_EQ(falling->homingSpeed, 0.0f);
}

TEST_F(ItemTest, OnlyItemsThatDoNotHomeVanishBelowTheField) {
    // Puts the player below the line at 687, so that the first item has a target within 120 pixels
    // there. The other two are 300 pixels to the side and fall.
    player().y = 700;
    auto homing = popped(player().x + 50, 690);
    auto falling = popped(player().x + 300, 690);
    auto above = popped(player().x + 300, 686.8f);
    for (Qor::Item* item : {homing.get(), falling.get(), above.get()})
        item->Update();
    EXPECT_TRUE(homing->alive);
    EXPECT_GT(homing->y, 687.0f);
    EXPECT_FALSE(falling->alive);
    EXPECT_TRUE(above->alive) << "686.9 is not below 687";
}

// Point kinds: the glow additive, then the picture turned by spin; dream items at their corner.
TEST_F(ItemTest, DrawsEachKindInItsBlendPlaceAndScale) {
    using GraphicsTesting::RecordingImage;
    Vesk::Game::Graphics2D* g = Vesk::Game::Graphics::GetInstance()->CreateGraphics2D();
    struct Case {
        int32_t kind;
        float glowScale; // 0: the glow at its corner
        float scale;
    } cases[] = {{0, 0, 1}, {1, 2, 2}, {2, 2, 2}, {3, 0, 0}, {8, 0, 0}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.kind);
        Qor::Item item(100, 200, 0, 0, c.kind);
        const float w = c.kind >= 3 ? 8.0f : 32.0f;
        // Recording images stand in for the sheet's pictures, in the sizes the item draws them, so
        // that each call can be read back.
        auto image = Vesk::MakePtr<RecordingImage>(uint32_t(w), uint32_t(w));
        auto glow = Vesk::MakePtr<RecordingImage>(32, 32);
        item.image = image;
        if (c.kind < 3) item.glowImage = glow;
        // A blend that the point kinds do not leave behind: it shows that dream items draw in
        // whatever blend the context has, while point items end in alpha.
        g->blend = Vesk::Game::kBlendPremultiplied;
        item.Draw(g);
        ASSERT_EQ(image->calls.size(), 1u);
        const Placement at = PlacementOf(image->calls[0], w);
        if (c.kind >= 3) {
            EXPECT_EQ(image->calls[0].blend, Vesk::Game::kBlendPremultiplied) << "the context's";
            // Half of 8 off the centre at 100 gives 96; the further half pixel is in all the
            // places checked here.
            EXPECT_EQ(at.left, 96.0f - 0.5f);
            EXPECT_EQ(at.top, 196.0f - 0.5f);
            EXPECT_EQ(glow->calls.size(), 0u);
            continue;
        }
        EXPECT_EQ(g->blend, Vesk::Game::kBlendAlpha);
        EXPECT_EQ(image->calls[0].blend, Vesk::Game::kBlendAlpha);
        // A turned picture has no fixed corner, so its centre is checked, and its scale and turn
        // through the matrix: scale times cos and scale times sin.
        EXPECT_NEAR(at.centreX, 100.0f - 0.5f, 1e-4);
        EXPECT_NEAR(at.centreY, 200.0f - 0.5f, 1e-4);
        EXPECT_NEAR(at.a, c.scale * item.spin.GetCos(), 1e-5);
        EXPECT_NEAR(at.b, c.scale * item.spin.GetSin(), 1e-5);
        ASSERT_EQ(glow->calls.size(), 1u);
        EXPECT_EQ(glow->calls[0].blend, Vesk::Game::kBlendAdditive);
        const Placement glowAt = PlacementOf(glow->calls[0], 32);
        if (c.glowScale == 0) {
            // The glow is 32 wide, so its corner is 16 off the centre: 84 and 184.
            EXPECT_EQ(glowAt.left, 84.0f - 0.5f);
            EXPECT_EQ(glowAt.top, 184.0f - 0.5f);
        } else {
            EXPECT_NEAR(glowAt.a, c.glowScale, 1e-5) << "unturned";
            EXPECT_NEAR(glowAt.b, 0.0f, 1e-5);
        }
    }
    delete g;
}

// Starts from a fresh hash each time, so two results differ only by what the sprite adds.
uint64_t hashOf(const Qor::Sprite& sprite) {
    Qor::StateHash hash;
    sprite.AddToHash(hash);
    return hash.value;
}

// The timers and the flight are state; the turn of the picture is drawing only.
TEST_F(ItemTest, HashTakesTheTimersAndTheFlightButNotTheTurn) {
    // Dream items draw no random numbers, so the two start out alike.
    Qor::Item a(10, 20, 0, 0, 3), b(10, 20, 0, 0, 3);
    EXPECT_EQ(hashOf(a), hashOf(b));
    b.spin = Qor::Angle(45.0f);
    EXPECT_EQ(hashOf(a), hashOf(b));
    b.popTimer = 39;
    EXPECT_NE(hashOf(a), hashOf(b));
    // Each change is put back before the next, so every inequality has a single cause.
    b.popTimer = a.popTimer;
    b.homingSpeed = 3.0f;
    EXPECT_NE(hashOf(a), hashOf(b));
    b.homingSpeed = a.homingSpeed;
    b.ay = 0.1f;
    EXPECT_NE(hashOf(a), hashOf(b));
}

} // namespace
