// PNG output: 8-bit RGBA, non-interlaced, no time or text chunks, so the bytes are reproducible.
#pragma once

#include <cairo.h>

#include "assets/Bytes.h"

namespace Assets {

Bytes EncodePngRgba(int width, int height, const std::uint8_t* rgba);

// Converts a cairo ARGB32 surface. Cairo keeps colour premultiplied by alpha; the PNG gets
// straight alpha unless keepPremultiplied is set (for sheets drawn with the premultiplied blend).
Bytes EncodePng(cairo_surface_t* surface, bool keepPremultiplied = false);

} // namespace Assets
