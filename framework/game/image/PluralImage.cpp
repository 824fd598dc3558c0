/*
 * Shows several images as one picture of a given size. For a general vertex list, each member with
 * pixels gets the full list with texture coordinates remapped to its place; plain Draw instead
 * lets each member draw its own quad. Both go in array order, so later members cover earlier ones.
 */
#include "PluralImage.h"

#include <type_traits>

#include "ScratchVertices.h"

namespace Vesk::Game {
namespace {

// u' = (W u - x) / w, v' = (H v - y) / h for a member (x, y, w, h) of a W x H composite.
template <class Accepter, class V>
void drawMembers(const PluralImage& composite, Accepter* accepter, const V* vertices,
                 D3DPRIMITIVETYPE type, uint32_t count) {
    float width = float(composite.width), height = float(composite.height);
    for (const PluralImageInfo& member : composite.members) {
        if (!member.image) continue;
        uint32_t w = member.image->GetWidth(), h = member.image->GetHeight();
        // A member without pixels covers nothing; its mapping would divide by zero.
        if (w == 0 || h == 0) continue;
        // A fresh copy for each member, because each mapping starts from the original coordinates.
        ScratchVertices<V> copy(vertices, type, count);
        for (V& v : copy) {
            // For a 20-pixel member at x 30 of a 100-pixel composite, u 0.3 becomes 0 and 0.5
            // becomes 1; u 0 becomes -1.5, outside the member's picture.
            v.u = (width * v.u - float(member.x)) / float(w);
            v.v = (height * v.v - float(member.y)) / float(h);
        }
        if constexpr (std::is_same_v<V, Vertex2D>)
            member.image->DrawVertices(accepter, copy.get(), type, count);
        else
            member.image->DrawVertices3D(accepter, copy.get(), type, count);
    }
}

} // namespace

PluralImage::PluralImage(const Array<PluralImageInfo>& source, uint32_t width, uint32_t height)
    : members(MakeArray(source.Get(), source.Count())), width(width), height(height) {}

void PluralImage::DrawVertices(VertexAccepter* accepter, const Vertex2D* vertices,
                               D3DPRIMITIVETYPE type, uint32_t count) {
    drawMembers(*this, accepter, vertices, type, count);
}

void PluralImage::DrawVertices3D(VertexAccepter3D* accepter, const Vertex3D* vertices,
                                 D3DPRIMITIVETYPE type, uint32_t count) {
    drawMembers(*this, accepter, vertices, type, count);
}

void PluralImage::Draw(VertexAccepter* accepter, float x, float y, bool mirror) {
    for (const PluralImageInfo& member : members) {
        if (!member.image) continue;
        // Mirrored, a 20-pixel member at x 30 of 100 moves to 100 - 30 - 20 = 50.
        uint32_t mx = mirror ? width - member.x - member.image->GetWidth() : member.x;
        member.image->Draw(accepter, float(mx) + x, float(member.y) + y, mirror);
    }
}

} // namespace Vesk::Game
