/*
 * Keeps a one-level texture as 32-bit pixels in memory and mirrors it into an OpenGL texture on
 * demand. LockRect hands out a pointer straight into the pixel array, UnlockRect marks the pixels
 * changed after a writing lock, and the next Bind uploads the whole image and measures its alpha.
 * The destructor queues the GL name in a mutex-guarded list instead of deleting it, since deletion
 * needs a current context.
 */
#include "d3d9_texture.h"

#include <algorithm>

namespace d3d9 {

Texture::Texture(UINT width, UINT height, DWORD usage, D3DFORMAT format, D3DPOOL pool,
                 PoolCounter counter, TextureGarbagePtr garbage)
    : pixels(size_t(width) * height, 0u), width(width), height(height), usage(usage),
      format(format), pool(pool),
      defaultPool(pool == D3DPOOL_DEFAULT ? std::move(counter) : nullptr),
      garbage(std::move(garbage)) {
    // The counter is null outside D3DPOOL_DEFAULT, so other pools skip this and both decrements.
    if (defaultPool) ++*defaultPool;
}

Texture::~Texture() {
    // OnPublicRelease may already have given the count back; released keeps it from being
    // subtracted twice.
    if (defaultPool && !released) --*defaultPool;
    if (name) {
        std::lock_guard<std::mutex> hold(garbage->lock);
        garbage->names.push_back(name);
    }
}

// Reset no longer waits for it, even while it stays bound.
void Texture::OnPublicRelease() {
    if (defaultPool && !released) --*defaultPool;
    released = true;
}

HRESULT Texture::GetLevelDesc(UINT level, D3DSURFACE_DESC* desc) {
    if (!desc || level != 0)
        return Fail("d3d9", "IDirect3DTexture9::GetLevelDesc", "arguments", D3DERR_INVALIDCALL);
    *desc = D3DSURFACE_DESC{format, D3DRTYPE_SURFACE, usage, pool, D3DMULTISAMPLE_NONE, 0, width,
                            height};
    return D3D_OK;
}

// The rows are contiguous: the pitch is the width in bytes.
HRESULT Texture::LockRect(UINT level, D3DLOCKED_RECT* out, const RECT* rect, DWORD flags) {
    if (!out) return Fail("d3d9", "IDirect3DTexture9::LockRect", "no output", D3DERR_INVALIDCALL);
    *out = D3DLOCKED_RECT{0, nullptr};
    if (level != 0)
        return Fail("d3d9", "IDirect3DTexture9::LockRect", "only level 0 exists",
                    D3DERR_INVALIDCALL);
    if (locked)
        return Fail("d3d9", "IDirect3DTexture9::LockRect", "already locked", D3DERR_INVALIDCALL);
    LONG x = 0, y = 0;
    if (rect) {
        // Right and bottom are exclusive: on a 64-wide texture 0 to 64 passes, while 10 to 10 is
        // refused as empty.
        if (rect->left < 0 || rect->top < 0 || rect->left >= rect->right ||
            rect->top >= rect->bottom || rect->right > LONG(width) || rect->bottom > LONG(height))
            return Fail("d3d9", "IDirect3DTexture9::LockRect", "rectangle outside the texture",
                        D3DERR_INVALIDCALL);
        x = rect->left, y = rect->top;
    }
    locked = true;
    lockedForWriting = !(flags & D3DLOCK_READONLY);
    out->Pitch = INT(width * 4);
    // The pitch stays that of a full row even for a partial lock. With width 64, a rectangle at x
    // 3, y 2 starts at pixel 2 * 64 + 3 = 131, and the pitch is 256.
    out->pBits = &pixels[size_t(y) * width + size_t(x)];
    return D3D_OK;
}

HRESULT Texture::UnlockRect(UINT level) {
    if (level != 0 || !locked)
        return Fail("d3d9", "IDirect3DTexture9::UnlockRect", "not locked", D3DERR_INVALIDCALL);
    locked = false;
    // Only ever set here, so a read-only lock does not cancel an earlier write still waiting for
    // upload.
    if (lockedForWriting) changed = true;
    return D3D_OK;
}

// One level only: no mipmaps, so the level range is pinned and sampling never needs more.
GLuint Texture::Bind() {
    if (!name) {
        glGenTextures(1, &name);
        glBindTexture(GL_TEXTURE_2D, name);
        // Both limits are stored in the texture object, so setting them at creation is enough.
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_BASE_LEVEL, 0);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAX_LEVEL, 0);
    } else {
        glBindTexture(GL_TEXTURE_2D, name);
    }
    if (changed) {
        // GL_RGB8 stores no alpha, so the undefined top byte samples as 1.
        GLint internal = format == D3DFMT_X8R8G8B8 ? GL_RGB8 : GL_RGBA8;
        glPixelStorei(GL_UNPACK_ALIGNMENT, 4);
        glPixelStorei(GL_UNPACK_ROW_LENGTH, 0);
        glTexImage2D(GL_TEXTURE_2D, 0, internal, GLsizei(width), GLsizei(height), 0, GL_BGRA,
                     GL_UNSIGNED_BYTE, pixels.data());
        changed = false;
        measureAlpha();
    }
    return name;
}

// X8R8G8B8 reads as opaque whatever its top bytes hold.
void Texture::measureAlpha() {
    const bool noAlpha = format == D3DFMT_X8R8G8B8;
    opaque = noAlpha ||
             std::all_of(pixels.begin(), pixels.end(), [](uint32_t p) { return p >> 24 == 0xFF; });
    // Rounds up so a partial tile at the edge counts: 100 texels give 115 / 16 = 7 tiles, the last
    // one 4 wide.
    tilesAcross = (width + kTextureTile - 1) / kTextureTile;
    const UINT tilesDown = (height + kTextureTile - 1) / kTextureTile;
    tileUsed.assign(size_t(tilesAcross) * tilesDown, noAlpha ? 1 : 0);
    if (!noAlpha)
        for (UINT y = 0; y < height; ++y)
            for (UINT x = 0; x < width; ++x)
                if (pixels[size_t(y) * width + x] >> 24)
                    tileUsed[size_t(y / kTextureTile) * tilesAcross + x / kTextureTile] = 1;
    transparentTiles = std::find(tileUsed.begin(), tileUsed.end(), 0) != tileUsed.end();
}

} // namespace d3d9
