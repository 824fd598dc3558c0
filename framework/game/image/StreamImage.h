// A picture decoded from a PNG stream into a default-pool texture, dropped when the device is
// lost and decoded again from a new stream after the reset.
#pragma once

#include <d3d9.h>

#include "Image.h"
#include "framework/core/Ptr.h"
#include "framework/core/Stream.h"
#include "framework/game/graphics/DeviceLostListener.h"

namespace Vesk::Game {

class StreamImage : public Image, public DeviceLostListener {
public:
    explicit StreamImage(Ptr<InStream> stream);
    ~StreamImage() override;

    // The picture's size; 0 x 0 when the stream was not open or not an image.
    uint32_t GetWidth() override { return width; }
    uint32_t GetHeight() override { return height; }
    // Draws nothing while no texture is loaded.
    void DrawVertices(VertexAccepter* accepter, const Vertex2D* vertices, D3DPRIMITIVETYPE type,
                      uint32_t count) override;
    void DrawVertices3D(VertexAccepter3D* accepter, const Vertex3D* vertices, D3DPRIMITIVETYPE type,
                        uint32_t count) override;
    // A new stream over the same bytes, for decoding again after a reset.
    virtual Ptr<InStream> GetStream() = 0;
    void OnLost() override;
    void OnReset() override;

    Ptr<IDirect3DTexture9> texture;
    uint32_t width = 0, height = 0;
    // At least the picture's size; larger when the device needs other sizes.
    uint32_t textureWidth = 0, textureHeight = 0;
    // Picture size over texture size, applied to texture coordinates when padded.
    float uScale = 1.0f, vScale = 1.0f;
    bool padded = false;
    bool loaded = false;
    bool registered = false;

private:
    void chooseTextureSize();
    bool createTexture(const void* data, uint32_t size);
};

} // namespace Vesk::Game
