#include "Graphics3D.h"

namespace Vesk::Game {

Graphics3D::Graphics3D(Ptr<IDirect3DVertexBuffer9> vertexBuffer)
    : accepter(std::make_unique<VertexAccepter3D>(std::move(vertexBuffer))) {}

Graphics3D::~Graphics3D() {
    accepter->Flush();
}

} // namespace Vesk::Game
