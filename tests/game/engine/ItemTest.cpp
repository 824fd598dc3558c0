// The item's construction: its timers, pictures and the draws of the point kinds.
#include <gtest/gtest.h>

#include <random>

#include "PlayTestSupport.h"
#include "framework/game/image/DivImage.h"
#include "framework/game/image/ExtendImage.h"
#include "game/app/data/ImageRegistry.h"

namespace {

using namespace PlayTesting;

class ItemTest : public RunTest {};

struct Cell {
    Vesk::Game::Image* sheet;
    uint32_t x, y;
};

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
            ASSERT_EQ(run->uniformDraws - draws, 2u);
            Qor::Angle spin(Uniform(reference) * 360.0f);
            Qor::Angle spinStep(Uniform(reference) * 0.5f + 1.2f);
            EXPECT_EQ(item.spin.radians, spin.radians);
            EXPECT_EQ(item.spin.cos, spin.GetCos());
            EXPECT_EQ(item.spinStep.radians, spinStep.radians);
            EXPECT_EQ(item.spinStep.sin, spinStep.GetSin());
            EXPECT_TRUE(item.spin.hasRadians && item.spin.hasCosSin);
            EXPECT_TRUE(item.spinStep.hasRadians && item.spinStep.hasCosSin);
        } else {
            EXPECT_EQ(run->uniformDraws, draws);
        }
    }
}

} // namespace
