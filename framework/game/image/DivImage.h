// One rectangle (a cell) of a sheet image.
#pragma once

#include "Image.h"
#include "framework/core/Ptr.h"

namespace Vesk::Game {

class DivImage : public Image {
public:
    // The cell in sheet pixels; the sheet's size is read once, here.
    DivImage(Ptr<Image> sheet, uint32_t x, uint32_t y, uint32_t width, uint32_t height);
    uint32_t GetWidth() override { return width; }
    uint32_t GetHeight() override { return height; }
    // Texture coordinates 0..1 are mapped onto the cell and handed to the sheet.
    void DrawVertices(VertexAccepter* accepter, const Vertex2D* vertices, D3DPRIMITIVETYPE type,
                      uint32_t count) override;
    void DrawVertices3D(VertexAccepter3D* accepter, const Vertex3D* vertices, D3DPRIMITIVETYPE type,
                        uint32_t count) override;

    Ptr<Image> sheet;
    uint32_t x, y, width, height;
    float uScale = 0.0f, vScale = 0.0f, uOffset = 0.0f, vOffset = 0.0f;
};

} // namespace Vesk::Game
