// Small PNG files made in memory for the tests, from D3DCOLOR pixels (0xAARRGGBB).
#pragma once

#include <png.h>

#include <cstdint>
#include <vector>

namespace PngFixture {

// format: PNG_FORMAT_BGRA (the pixels as they are), PNG_FORMAT_BGR (alpha dropped) or
// PNG_FORMAT_GRAY (the blue byte as grey); empty on failure.
inline std::vector<unsigned char> Encode(const std::vector<uint32_t>& pixels, uint32_t width,
                                         uint32_t height, png_uint_32 format = PNG_FORMAT_BGRA) {
    std::vector<unsigned char> samples;
    int channels = PNG_IMAGE_PIXEL_CHANNELS(format);
    for (uint32_t p : pixels) {
        unsigned char bgra[4] = {uint8_t(p), uint8_t(p >> 8), uint8_t(p >> 16), uint8_t(p >> 24)};
        samples.insert(samples.end(), bgra, bgra + channels);
    }
    png_image image{};
    image.version = PNG_IMAGE_VERSION;
    image.width = width;
    image.height = height;
    image.format = format;
    png_alloc_size_t size = 0;
    if (!png_image_write_get_memory_size(image, size, 0, samples.data(), 0, nullptr)) return {};
    std::vector<unsigned char> out(size);
    if (!png_image_write_to_memory(&image, out.data(), &size, 0, samples.data(), 0, nullptr))
        return {};
    out.resize(size);
    return out;
}

// A palette image of `indices` with `palette` entries (0xAARRGGBB, alpha through tRNS).
inline std::vector<unsigned char> EncodeIndexed(const std::vector<uint8_t>& indices,
                                                const std::vector<uint32_t>& palette,
                                                uint32_t width, uint32_t height) {
    std::vector<unsigned char> map;
    for (uint32_t p : palette) {
        unsigned char bgra[4] = {uint8_t(p), uint8_t(p >> 8), uint8_t(p >> 16), uint8_t(p >> 24)};
        map.insert(map.end(), bgra, bgra + 4);
    }
    png_image image{};
    image.version = PNG_IMAGE_VERSION;
    image.width = width;
    image.height = height;
    image.format = PNG_FORMAT_BGRA_COLORMAP;
    image.colormap_entries = png_uint_32(palette.size());
    png_alloc_size_t size = 0;
    if (!png_image_write_get_memory_size(image, size, 0, indices.data(), 0, map.data())) return {};
    std::vector<unsigned char> out(size);
    if (!png_image_write_to_memory(&image, out.data(), &size, 0, indices.data(), 0, map.data()))
        return {};
    out.resize(size);
    return out;
}

} // namespace PngFixture
