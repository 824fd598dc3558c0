#include "Graphics2D.h"

namespace Vesk::Game {

Graphics2D::Graphics2D(Ptr<IDirect3DVertexBuffer9> vertexBuffer)
    : accepter(std::make_unique<VertexAccepter>(std::move(vertexBuffer))) {}

Graphics2D::~Graphics2D() {
    accepter->Flush();
}

} // namespace Vesk::Game
