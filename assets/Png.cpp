/*
 * Encodes 8-bit RGBA pixels as a PNG in memory, either straight from a buffer or from a cairo
 * surface that is first unpacked into one. Both routes end in WritePng, which drives libpng and
 * collects the file bytes through a write callback. A libpng failure comes back as false and
 * becomes an exception only after that frame has returned.
 */
#include "assets/Png.h"

#include <png.h>

#include <csetjmp>
#include <stdexcept>

namespace Assets {
namespace {

void WriteToBytes(png_structp png, png_bytep data, png_size_t length) {
    auto* out = static_cast<Bytes*>(png_get_io_ptr(png));
    out->insert(out->end(), data, data + length);
}

void FlushNothing(png_structp) {}

// Adding half of a before dividing rounds to the nearest value: c = 64 at a = 128 gives (16320 +
// 64) / 128 = 128. Zero alpha leaves no colour to recover, and a c above a is capped at 255.
std::uint8_t Unpremultiply(std::uint32_t c, std::uint32_t a) {
    if (a == 0) return 0;
    std::uint32_t v = (c * 255 + a / 2) / a;
    return static_cast<std::uint8_t>(v > 255 ? 255 : v);
}

// libpng reports errors by longjmp, so no C++ object with a destructor lives in this frame.
bool WritePng(Bytes* out, int width, int height, const std::uint8_t* rgba) {
    png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
    if (!png) return false;
    png_infop info = png_create_info_struct(png);
    // An error in the libpng calls below jumps back here with a nonzero value, so this has to come
    // before them.
    if (!info || setjmp(png_jmpbuf(png))) {
        png_destroy_write_struct(&png, &info);
        return false;
    }
    png_set_write_fn(png, out, WriteToBytes, FlushNothing);
    png_set_IHDR(png, info, width, height, 8, PNG_COLOR_TYPE_RGB_ALPHA, PNG_INTERLACE_NONE,
                 PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
    png_set_compression_level(png, 6);
    png_write_info(png, info);
    for (int y = 0; y < height; ++y) {
        png_write_row(png, const_cast<png_bytep>(rgba + std::size_t(y) * width * 4));
    }
    png_write_end(png, nullptr);
    png_destroy_write_struct(&png, &info);
    return true;
}

} // namespace

Bytes EncodePngRgba(int width, int height, const std::uint8_t* rgba) {
    Bytes out;
    if (!WritePng(&out, width, height, rgba)) throw std::runtime_error("png: encoding failed");
    return out;
}

Bytes EncodePng(cairo_surface_t* surface, bool keepPremultiplied) {
    // Pending drawing has to reach the pixel memory before it is read.
    cairo_surface_flush(surface);
    int w = cairo_image_surface_get_width(surface);
    int h = cairo_image_surface_get_height(surface);
    int stride = cairo_image_surface_get_stride(surface);
    const unsigned char* src = cairo_image_surface_get_data(surface);
    std::vector<std::uint8_t> rgba(std::size_t(w) * h * 4);
    for (int y = 0; y < h; ++y) {
        // Cairo may pad its rows, so they are found by stride, while the output is packed at w *
        // 4. Reading each pixel as one 32-bit number puts alpha in the top bits on either byte
        // order.
        const auto* row = reinterpret_cast<const std::uint32_t*>(src + std::size_t(y) * stride);
        std::uint8_t* dst = rgba.data() + std::size_t(y) * w * 4;
        for (int x = 0; x < w; ++x) {
            std::uint32_t p = row[x];
            std::uint32_t a = p >> 24, r = (p >> 16) & 255, g = (p >> 8) & 255, b = p & 255;
            if (!keepPremultiplied) {
                r = Unpremultiply(r, a);
                g = Unpremultiply(g, a);
                b = Unpremultiply(b, a);
            }
            dst[4 * x] = static_cast<std::uint8_t>(r);
            dst[4 * x + 1] = static_cast<std::uint8_t>(g);
            dst[4 * x + 2] = static_cast<std::uint8_t>(b);
            dst[4 * x + 3] = static_cast<std::uint8_t>(a);
        }
    }
    return EncodePngRgba(w, h, rgba.data());
}

} // namespace Assets
