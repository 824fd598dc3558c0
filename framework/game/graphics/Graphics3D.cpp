/*
 * Holds no camera itself: the setters write into the sink, which turns the values into matrices at
 * its next flush that has something to draw. Each setter compares first, flushes the vertices
 * accepted under the old value, stores the new one and, for camera values, marks the matrix for
 * sending. The order matters, since a mark made before the flush would be cleared by it while the
 * old values were still in place, and the new ones would not be sent.
 */
#include "Graphics3D.h"

namespace Vesk::Game {
namespace {

// Exact comparison: only a real change flushes.
bool setVector(VertexAccepter3D& a, float& x, float& y, float& z, float nx, float ny, float nz) {
    if (x == nx && y == ny && z == nz) return false;
    a.Flush();
    x = nx, y = ny, z = nz;
    return true;
}

} // namespace

Graphics3D::Graphics3D(Ptr<IDirect3DVertexBuffer9> vertexBuffer)
    : accepter(new VertexAccepter3D(std::move(vertexBuffer), this)) {}

Graphics3D::~Graphics3D() {
    accepter->Flush();
}

// Flushed before the projection is marked, so what was drawn in the old viewport keeps its
// projection and the new one gets its own aspect at the next flush.
void Graphics3D::SetViewport(int32_t x, int32_t y, int32_t width, int32_t height) {
    VertexAccepter3D& a = *accepter;
    if (x == a.viewportX && y == a.viewportY && width == a.viewportWidth &&
        height == a.viewportHeight)
        return;
    a.Flush();
    // Only the ratio of width to height reaches the projection, so a mere move, or any change
    // under a fixed aspect, leaves the matrix alone.
    if ((width != a.viewportWidth || height != a.viewportHeight) && a.aspect == 0.0f)
        a.projectionDirty = true;
    a.viewportX = x, a.viewportY = y, a.viewportWidth = width, a.viewportHeight = height;
}

void Graphics3D::SetCameraPosition(float x, float y, float z) {
    VertexAccepter3D& a = *accepter;
    if (setVector(a, a.eyeX, a.eyeY, a.eyeZ, x, y, z)) a.viewDirty = true;
}

void Graphics3D::SetCameraTarget(float x, float y, float z) {
    VertexAccepter3D& a = *accepter;
    if (setVector(a, a.targetX, a.targetY, a.targetZ, x, y, z)) a.viewDirty = true;
}

void Graphics3D::SetCameraUp(float x, float y, float z) {
    VertexAccepter3D& a = *accepter;
    if (setVector(a, a.upX, a.upY, a.upZ, x, y, z)) a.viewDirty = true;
}

void Graphics3D::SetFieldOfView(float fieldOfView) {
    VertexAccepter3D& a = *accepter;
    if (a.fieldOfView == fieldOfView) return;
    a.Flush();
    a.fieldOfView = fieldOfView;
    a.projectionDirty = true;
}

void Graphics3D::SetDepthRange(float nearZ, float farZ) {
    VertexAccepter3D& a = *accepter;
    if (a.nearZ == nearZ && a.farZ == farZ) return;
    a.Flush();
    a.nearZ = nearZ;
    a.farZ = farZ;
    a.projectionDirty = true;
}

void Graphics3D::SetTextureAddress(DWORD mode) {
    VertexAccepter3D& a = *accepter;
    if (a.textureAddress == mode) return;
    a.Flush();
    // No mark is needed: Setup compares this with the mode last sent.
    a.textureAddress = mode;
}

} // namespace Vesk::Game
