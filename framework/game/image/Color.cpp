/*
 * Clamps colour channels to bytes and packs them with alpha in the top byte: (255, 128, 0, 255)
 * becomes 0xFFFF8000.
 */
#include "Color.h"

#include <algorithm>

namespace Vesk::Game {

Color::Color(int red, int green, int blue, int alpha)
    : b(uint8_t(std::clamp(blue, 0, 255))), g(uint8_t(std::clamp(green, 0, 255))),
      r(uint8_t(std::clamp(red, 0, 255))), a(uint8_t(std::clamp(alpha, 0, 255))) {}

Color::operator D3DCOLOR() const {
    return D3DCOLOR(a) << 24 | D3DCOLOR(r) << 16 | D3DCOLOR(g) << 8 | D3DCOLOR(b);
}

} // namespace Vesk::Game
