/*
 * Passes 2D drawing to a sink of its own. Colour is applied as vertices are accepted and blend is
 * stored with each batch, so neither needs a flush when changed; the viewport is applied at flush
 * time, so changing it does.
 */
#include "Graphics2D.h"

#include <algorithm>

#include "framework/game/image/Image.h"

namespace Vesk::Game {

Graphics2D::Graphics2D(Ptr<IDirect3DVertexBuffer9> vertexBuffer)
    : accepter(new VertexAccepter(std::move(vertexBuffer), this)) {}

Graphics2D::~Graphics2D() {
    accepter->Flush();
}

void Graphics2D::SetColor(int r, int g, int b) {
    D3DCOLOR rgb = D3DCOLOR(std::clamp(r, 0, 255)) << 16 | D3DCOLOR(std::clamp(g, 0, 255)) << 8 |
                   D3DCOLOR(std::clamp(b, 0, 255));
    colour = (colour & 0xFF000000) | rgb;
}

void Graphics2D::SetAlpha(int a) {
    colour = (colour & 0x00FFFFFF) | D3DCOLOR(std::clamp(a, 0, 255)) << 24;
}

void Graphics2D::DrawCentered(const Ptr<Image>& image, float x, float y) {
    if (!image) return;
    // Integer halves keep the offsets whole: an image 5 wide at x = 10 starts at 10 - 2 = 8.
    float left = x - float(image->GetWidth() / 2), top = y - float(image->GetHeight() / 2);
    image->Draw(accepter.get(), left, top, false);
}

void Graphics2D::SetViewport(int32_t x, int32_t y, int32_t width, int32_t height) {
    VertexAccepter& a = *accepter;
    if (x == a.viewportX && y == a.viewportY && width == a.viewportWidth &&
        height == a.viewportHeight)
        return;
    a.Flush();
    a.viewportX = x, a.viewportY = y, a.viewportWidth = width, a.viewportHeight = height;
}

} // namespace Vesk::Game
