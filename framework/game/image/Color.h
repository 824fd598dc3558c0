// A colour value in D3DCOLOR's byte order (blue, green, red, alpha).
#pragma once

#include <d3d9.h>

#include <cstdint>

namespace Vesk::Game {

struct Color {
    // Each value clamped to 0..255.
    Color(int r, int g, int b, int a);
    operator D3DCOLOR() const;

    uint8_t b, g, r, a;
};
static_assert(sizeof(Color) == 4);

} // namespace Vesk::Game
