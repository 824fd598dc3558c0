/*
 * Decodes an image stream into a texture and draws it, padding the texture where the device cannot
 * take the picture's own size. The constructor reads the size, picks texture dimensions and
 * scales, then creates the texture and starts listening for device loss. OnLost drops the texture
 * and OnReset builds it again from a stream reopened through GetStream, since the encoded bytes
 * are not kept.
 */
#include "StreamImage.h"

#include <d3dx9.h>

#include <algorithm>
#include <vector>

#include "ScratchVertices.h"
#include "framework/core/PoolStaticAllocator.h"
#include "framework/game/graphics/Graphics.h"

namespace Vesk::Game {
namespace {

std::vector<unsigned char> readWhole(InStream* stream) {
    std::vector<unsigned char> data(stream->GetSize());
    uint32_t read = data.empty() ? 0 : stream->Read(data.data(), uint32_t(data.size()));
    // Cut to the count Read returned, so a short read leaves no zero bytes at the end.
    data.resize(read);
    return data;
}

bool isPowerOfTwo(uint32_t n) {
    return n != 0 && (n & (n - 1)) == 0;
}

// 1 << (floor(log2 n) + 1).
uint32_t nextPowerOfTwo(uint32_t n) {
    // The result is strictly greater than n: 100 gives 128, but 64 gives 128 as well, so
    // chooseTextureSize calls this only for sizes that are not powers of two.
    uint32_t p = 1;
    while (p <= n)
        p <<= 1;
    return p;
}

template <class Accepter, class V>
void acceptScaled(Accepter* accepter, const Ptr<IDirect3DTexture9>& texture, const V* vertices,
                  D3DPRIMITIVETYPE type, uint32_t count, float uScale, float vScale) {
    ScratchVertices<V> copy(vertices, type, count);
    for (V& v : copy)
        v.u *= uScale, v.v *= vScale;
    accepter->Accept(texture, copy.get(), type, count);
}

} // namespace

// Textures are made only once the picture is known to be an image; while the device is lost
// none is made, and the reset that follows makes it.
StreamImage::StreamImage(Ptr<InStream> stream) : DeviceLostListener(false) {
    if (!stream || !stream->IsOpen()) return;
    std::vector<unsigned char> data = readWhole(stream.Get());
    stream.Reset();
    D3DXIMAGE_INFO info{};
    if (data.empty() ||
        FAILED(D3DXGetImageInfoFromFileInMemory(data.data(), uint32_t(data.size()), &info)) ||
        info.Width == 0 || info.Height == 0)
        return;
    width = info.Width;
    height = info.Height;
    chooseTextureSize();
    // If creation fails with the device present, the picture keeps its size but is not loaded and
    // does not listen for a reset.
    if (!Graphics::GetInstance()->deviceLost && !createTexture(data.data(), uint32_t(data.size())))
        return;
    loaded = bool(texture);
    StartListening();
    registered = true;
}

StreamImage::~StreamImage() = default;

void StreamImage::chooseTextureSize() {
    textureWidth = width;
    textureHeight = height;
    padded = false;
    DWORD caps = Graphics::GetInstance()->caps.TextureCaps;
    if (caps & D3DPTEXTURECAPS_POW2) {
        if (!isPowerOfTwo(textureWidth)) textureWidth = nextPowerOfTwo(textureWidth), padded = true;
        if (!isPowerOfTwo(textureHeight))
            textureHeight = nextPowerOfTwo(textureHeight), padded = true;
    }
    // Comes after the power-of-two step, so the larger side is still a power of two. On a device
    // with both limits, 100 x 60 becomes 128 x 64, then 128 x 128, with scales 0.78125 and
    // 0.46875.
    if ((caps & D3DPTEXTURECAPS_SQUAREONLY) && textureWidth != textureHeight) {
        textureWidth = textureHeight = std::max(textureWidth, textureHeight);
        padded = true;
    }
    if (padded) {
        uScale = float(width) / float(textureWidth);
        vScale = float(height) / float(textureHeight);
    }
}

// Unscaled into the top-left corner of the texture.
bool StreamImage::createTexture(const void* data, uint32_t size) {
    Ptr<IDirect3DDevice9> device = Graphics::GetInstance()->GetDevice();
    IDirect3DTexture9* made = nullptr;
    HRESULT hr = D3DXCreateTextureFromFileInMemoryEx(
        device.Get(), data, size, textureWidth, textureHeight, 1, 0, D3DFMT_A8R8G8B8,
        D3DPOOL_DEFAULT, D3DX_FILTER_NONE, D3DX_FILTER_NONE, 0, nullptr, nullptr, &made);
    if (FAILED(hr) || !made) return false;
    texture = MakeComPtr(made);
    return true;
}

void StreamImage::DrawVertices(VertexAccepter* accepter, const Vertex2D* vertices,
                               D3DPRIMITIVETYPE type, uint32_t count) {
    if (!loaded) return;
    // Maps 0..1 onto the used corner, keeping the padding out of view.
    if (padded) return acceptScaled(accepter, texture, vertices, type, count, uScale, vScale);
    accepter->Accept(texture, vertices, type, count);
}

void StreamImage::DrawVertices3D(VertexAccepter3D* accepter, const Vertex3D* vertices,
                                 D3DPRIMITIVETYPE type, uint32_t count) {
    if (!loaded) return;
    if (padded) return acceptScaled(accepter, texture, vertices, type, count, uScale, vScale);
    accepter->Accept(texture, vertices, type, count);
}

void StreamImage::OnLost() {
    // Direct3D 9 refuses to reset a device while default-pool textures are still held.
    texture.Reset();
    loaded = false;
}

// The sizes, scales and padding stay as they were first worked out.
void StreamImage::OnReset() {
    Ptr<InStream> stream = GetStream();
    // With no usable stream, loaded stays false and the picture draws nothing until a later reset
    // succeeds.
    if (!stream || !stream->IsOpen()) return;
    std::vector<unsigned char> data = readWhole(stream.Get());
    stream.Reset();
    if (!data.empty() && createTexture(data.data(), uint32_t(data.size()))) loaded = true;
}

} // namespace Vesk::Game
