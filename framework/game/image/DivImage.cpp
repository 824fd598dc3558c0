/*
 * Draws one cell of a larger sheet by rewriting texture coordinates. The constructor turns the
 * pixel rectangle into a scale and an offset for each axis, and both drawing methods apply them to
 * a copy of the vertices before passing it to the sheet.
 */
#include "DivImage.h"

#include <cassert>
#include <type_traits>

#include "ScratchVertices.h"

namespace Vesk::Game {
namespace {

template <class Accepter, class V>
void drawCell(Image* sheet, const DivImage& cell, Accepter* accepter, const V* vertices,
              D3DPRIMITIVETYPE type, uint32_t count) {
    ScratchVertices<V> copy(vertices, type, count);
    for (V& v : copy) {
        // A cell 32 pixels wide at x 64 of a 256-pixel sheet has scale 0.125 and offset 0.25, so u
        // 0..1 becomes 0.25..0.375, which is pixels 64 to 96.
        v.u = cell.uScale * v.u + cell.uOffset;
        v.v = cell.vScale * v.v + cell.vOffset;
    }
    if constexpr (std::is_same_v<V, Vertex2D>)
        sheet->DrawVertices(accepter, copy.get(), type, count);
    else
        sheet->DrawVertices3D(accepter, copy.get(), type, count);
}

} // namespace

// An empty sheet (a picture missing from the registry) gives a cell that draws nothing; a sheet
// of no pixels leaves the mapping at 0.
DivImage::DivImage(Ptr<Image> sheetImage, uint32_t x, uint32_t y, uint32_t width, uint32_t height)
    : sheet(std::move(sheetImage)), x(x), y(y), width(width), height(height) {
    assert(sheet);
    // With assertions compiled out an empty sheet gets this far, and its size cannot be read.
    if (!sheet) return;
    float sheetWidth = float(sheet->GetWidth()), sheetHeight = float(sheet->GetHeight());
    if (sheetWidth > 0.0f) uScale = float(width) / sheetWidth, uOffset = float(x) / sheetWidth;
    if (sheetHeight > 0.0f) vScale = float(height) / sheetHeight, vOffset = float(y) / sheetHeight;
}

void DivImage::DrawVertices(VertexAccepter* accepter, const Vertex2D* vertices,
                            D3DPRIMITIVETYPE type, uint32_t count) {
    if (sheet) drawCell(sheet.Get(), *this, accepter, vertices, type, count);
}

void DivImage::DrawVertices3D(VertexAccepter3D* accepter, const Vertex3D* vertices,
                              D3DPRIMITIVETYPE type, uint32_t count) {
    if (sheet) drawCell(sheet.Get(), *this, accepter, vertices, type, count);
}

} // namespace Vesk::Game
