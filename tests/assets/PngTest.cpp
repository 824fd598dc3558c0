// PNG output: straight or premultiplied alpha as asked, and the bytes decode back.
#include <png.h>

#include <gtest/gtest.h>

#include "assets/Canvas.h"
#include "assets/Png.h"

namespace Assets {
namespace {

// When libpng refuses the data the result is empty and *w and *h keep the caller's values.
std::vector<std::uint8_t> Decode(const Bytes& png, int* w, int* h) {
    png_image img{};
    img.version = PNG_IMAGE_VERSION;
    if (!png_image_begin_read_from_memory(&img, png.data(), png.size())) return {};
    // Set before the buffer is sized, because PNG_IMAGE_SIZE works from the format: four bytes a
    // pixel here.
    img.format = PNG_FORMAT_RGBA;
    std::vector<std::uint8_t> px(PNG_IMAGE_SIZE(img));
    if (!png_image_finish_read(&img, nullptr, px.data(), 0, nullptr)) return {};
    *w = static_cast<int>(img.width);
    *h = static_cast<int>(img.height);
    return px;
}

TEST(Png, AlphaIsStraightUnlessPremultipliedIsKept) {
    Canvas c(2, 1);
    cairo_set_source_rgba(c.cr(), 1.0, 0.5, 0.0, 0.5);
    cairo_rectangle(c.cr(), 0, 0, 1, 1);
    cairo_fill(c.cr());
    struct Case {
        const char* name;
        bool premultiplied;
        int red, green;
    };
    // The source is (1.0, 0.5, 0.0) at alpha 0.5: straight output keeps 255 and 128, premultiplied
    // output halves them to about 128 and 64.
    const Case cases[] = {{"straight", false, 255, 128}, {"premultiplied", true, 128, 64}};
    for (const Case& k : cases) {
        int w = 0, h = 0;
        std::vector<std::uint8_t> px = Decode(EncodePng(c.surface(), k.premultiplied), &w, &h);
        // Fatal, because a failed decode leaves w at 0 and px empty, and the checks below index
        // px.
        ASSERT_EQ(w, 2) << k.name;
        ASSERT_EQ(h, 1) << k.name;
        EXPECT_NEAR(px[0], k.red, 1) << k.name;
        EXPECT_NEAR(px[1], k.green, 1) << k.name;
        EXPECT_EQ(px[2], 0) << k.name;
        EXPECT_NEAR(px[3], 128, 1) << k.name;
        EXPECT_EQ(px[7], 0) << k.name << ": the untouched pixel stays transparent";
    }
}

TEST(Png, SameCanvasGivesSameBytes) {
    // Each call starts from a new canvas, so the text rendering as well as the encoding has to
    // repeat exactly.
    auto draw = [] {
        Canvas c(64, 32);
        DrawText(c.cr(), {0, 0, 64, 32}, "Ag", TextStyle{});
        return c.png();
    };
    EXPECT_EQ(draw(), draw());
}

} // namespace
} // namespace Assets
