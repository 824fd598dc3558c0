#include "VertexAccepter.h"

#include "Graphics.h"

namespace Vesk::Game {
namespace {

// Render states every sink sets when it is made.
void setSinkStates(IDirect3DDevice9* device) {
    device->SetRenderState(D3DRS_ALPHABLENDENABLE, TRUE);
    device->SetRenderState(D3DRS_SRCBLEND, D3DBLEND_SRCALPHA);
    device->SetRenderState(D3DRS_DESTBLEND, D3DBLEND_INVSRCALPHA);
    device->SetRenderState(D3DRS_CULLMODE, D3DCULL_NONE);
}

} // namespace

VertexAccepter::VertexAccepter(Ptr<IDirect3DVertexBuffer9> buffer)
    : vertexBuffer(std::move(buffer)), device(Graphics::GetInstance()->GetDevice()) {
    setSinkStates(device.Get());
}

VertexAccepter::~VertexAccepter() {
    Graphics::GetInstance()->ContextDestroyed();
}

void VertexAccepter::Flush() {}

VertexAccepter3D::VertexAccepter3D(Ptr<IDirect3DVertexBuffer9> buffer)
    : vertexBuffer(std::move(buffer)), device(Graphics::GetInstance()->GetDevice()) {
    setSinkStates(device.Get());
}

VertexAccepter3D::~VertexAccepter3D() {
    Graphics::GetInstance()->ContextDestroyed();
}

void VertexAccepter3D::Flush() {}

} // namespace Vesk::Game
