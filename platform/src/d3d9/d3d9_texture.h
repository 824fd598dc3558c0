// Textures: one level of 32-bit pixels kept in memory, uploaded to OpenGL by the first draw that
// samples them after a change.
#pragma once

#include <d3d9.h>

#include <memory>
#include <mutex>
#include <vector>

#include "d3d9_com.h"
#include "d3d9_device.h"
#include "gl_api.h"

namespace d3d9 {

// The side, in texels, of the square tiles whose transparency a texture records.
constexpr int kTextureTile = 16;

class Texture final : public Resource<IDirect3DTexture9> {
public:
    Texture(UINT width, UINT height, DWORD usage, D3DFORMAT format, D3DPOOL pool,
            PoolCounter defaultPool, TextureGarbagePtr garbage);
    ~Texture() override;

    DWORD STDMETHODCALLTYPE GetLevelCount() override { return 1; }
    HRESULT STDMETHODCALLTYPE GetLevelDesc(UINT level, D3DSURFACE_DESC* desc) override;
    HRESULT STDMETHODCALLTYPE LockRect(UINT level, D3DLOCKED_RECT* lockedRect, const RECT* rect,
                                       DWORD flags) override;
    HRESULT STDMETHODCALLTYPE UnlockRect(UINT level) override;

    void OnPublicRelease() override;

    // With the device's context current: the GL texture, created or refreshed as needed.
    GLuint Bind();
    bool NeedsUpload() const { return changed; }
    // Every texel fully opaque, as of the last upload.
    bool Opaque() const { return opaque; }
    // Whether a tile holds a texel of alpha other than 0, as of the last upload.
    bool TileUsed(UINT tx, UINT ty) const { return tileUsed[size_t(ty) * tilesAcross + tx] != 0; }
    bool HasTransparentTiles() const { return transparentTiles; }
    UINT Width() const { return width; }
    UINT Height() const { return height; }

private:
    std::vector<uint32_t> pixels;
    UINT width, height;
    DWORD usage;
    D3DFORMAT format;
    D3DPOOL pool;
    PoolCounter defaultPool;
    TextureGarbagePtr garbage;
    GLuint name = 0;
    bool changed = true;
    bool opaque = false;
    bool transparentTiles = false;
    UINT tilesAcross = 0;
    std::vector<unsigned char> tileUsed;
    void measureAlpha();
    bool locked = false;
    bool lockedForWriting = false;
    bool released = false;
};

} // namespace d3d9
