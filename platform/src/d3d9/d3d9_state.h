// The device's copy of the Direct3D state. Setters store into it and mark groups dirty; the draw
// applies the dirty groups to OpenGL in one fixed order.
#pragma once

#include <d3d9.h>

#include <array>
#include <cstdint>

#include "d3d9_com.h"

namespace d3d9 {
class Texture;
class VertexBuffer;
} // namespace d3d9

namespace d3d9 {

// Groups of state applied together, in the order the draw applies them.
enum DirtyGroup : uint32_t {
    kDirtyViewport = 1u << 0,  // viewport and scissor
    kDirtyDepth = 1u << 1,     // depth test, writes, function
    kDirtyRaster = 1u << 2,    // culling, shading, dithering
    kDirtyBlend = 1u << 3,     // blending and alpha test
    kDirtyFixed = 1u << 4,     // fog and lighting
    kDirtyTextures = 1u << 5,  // bound textures, sampler and stage states
    kDirtyTransform = 1u << 6, // projection and model-view matrices
    kDirtyAll = 0xFFFFFFFFu,
};

constexpr size_t kRenderStateCount = 256;
constexpr size_t kSamplerCount = 8;
constexpr size_t kSamplerStateCount = 14;
constexpr size_t kStageStateCount = 33;

// Matrix slots kept: world 0, view and projection.
enum class MatrixSlot { kWorld, kView, kProjection, kCount };

struct DeviceState {
    std::array<DWORD, kRenderStateCount> render{};
    std::array<std::array<DWORD, kSamplerStateCount>, kSamplerCount> sampler{};
    std::array<std::array<DWORD, kStageStateCount>, kSamplerCount> stage{};
    std::array<ComRef<Texture>, kSamplerCount> textures;
    std::array<D3DMATRIX, size_t(MatrixSlot::kCount)> matrices{};
    D3DVIEWPORT9 viewport{};
    DWORD fvf = 0;
    ComRef<VertexBuffer> stream;
    UINT streamOffset = 0;
    UINT streamStride = 0;
    uint32_t dirty = kDirtyAll;
    // Whether the GL viewport and matrices are set up for pre-transformed vertices.
    bool pretransformedApplied = false;
    // Whether GL blending is on: off for a draw whose blending cannot change a pixel.
    bool blendApplied = false;
    // Whether the GL depth test is on: off for a draw it cannot change.
    bool depthApplied = false;
    // Whether the bound texture samples its nearest texel whatever the sampler says.
    bool nearestApplied = false;
};

// The state a device has after creation and after every Reset.
void ResetState(DeviceState& state, bool depthBuffer, UINT width, UINT height);

// The identity matrix.
D3DMATRIX IdentityMatrix();

// The group a render state belongs to; 0 for states that change nothing here.
uint32_t DirtyGroupOf(D3DRENDERSTATETYPE state);

} // namespace d3d9
