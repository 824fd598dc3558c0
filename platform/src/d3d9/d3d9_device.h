// IDirect3DDevice9 over an OpenGL 2.1 compatibility context. Drawing goes into a framebuffer
// object of the back-buffer size; Present stretches it onto the window.
#pragma once

#include <d3d9.h>

#include <atomic>
#include <cstdint>
#include <memory>
#include <mutex>
#include <vector>

#include "d3d9_com.h"
#include "d3d9_state.h"
#include "d3d9_util.h"
#include "gl_api.h"

// Carries Direct3D 9 state and draws over to OpenGL. DrawPrimitive checks the call, turns the
// vertices into client-side arrays, picks the shortcuts the picture allows, and has applyState
// send the dirty groups of state to GL before the draw. Depth writes may be put off: such
// triangles are recorded as owed and settled before a draw that reads them or a partial depth
// clear. The GL calls need the context current, so Clear and DrawPrimitive call makeCurrent before
// issuing them.
typedef void* SDL_GLContext;

namespace d3d9 {

class Texture;

// Live resources of the default pool; Reset refuses while any exists.
using PoolCounter = std::shared_ptr<std::atomic<int>>;

// GL names of textures the program let go of (on any thread); the device deletes them with its
// context current.
struct TextureGarbage {
    // deleteGarbage holds this across both the GL delete and the clearing of the list, so a name
    // added meanwhile waits for the next pass instead of being dropped undeleted.
    std::mutex lock;
    std::vector<GLuint> names;
};
using TextureGarbagePtr = std::shared_ptr<TextureGarbage>;

struct RenderTarget {
    GLuint framebuffer = 0;
    GLuint color = 0;
    // Zero means there is no depth buffer, and Clear then rejects D3DCLEAR_ZBUFFER.
    GLuint depth = 0;
    UINT width = 0;
    UINT height = 0;
};

class Device final : public platform::ComObject<platform::ComInterface<IDirect3DDevice9>> {
public:
    static HRESULT Create(HWND window, D3DPRESENT_PARAMETERS* parameters, Device** out);
    ~Device() override;

    HRESULT STDMETHODCALLTYPE TestCooperativeLevel() override;
    HRESULT STDMETHODCALLTYPE GetDeviceCaps(D3DCAPS9* caps) override;
    HRESULT STDMETHODCALLTYPE Reset(D3DPRESENT_PARAMETERS* parameters) override;
    HRESULT STDMETHODCALLTYPE Present(const RECT* sourceRect, const RECT* destRect, HWND destWindow,
                                      const RGNDATA* dirtyRegion) override;
    HRESULT STDMETHODCALLTYPE GetRasterStatus(UINT swapChain, D3DRASTER_STATUS* status) override;
    HRESULT STDMETHODCALLTYPE CreateVertexBuffer(UINT length, DWORD usage, DWORD fvf, D3DPOOL pool,
                                                 IDirect3DVertexBuffer9** buffer,
                                                 HANDLE* sharedHandle) override;
    HRESULT STDMETHODCALLTYPE CreateTexture(UINT width, UINT height, UINT levels, DWORD usage,
                                            D3DFORMAT format, D3DPOOL pool,
                                            IDirect3DTexture9** texture,
                                            HANDLE* sharedHandle) override;
    HRESULT STDMETHODCALLTYPE BeginScene() override;
    HRESULT STDMETHODCALLTYPE EndScene() override;
    // A depth clear of the whole target drops the owed depth, since it would be overwritten; a
    // partial one pays it first, because depth outside the cleared area survives. Rectangles are
    // cut to the viewport: with a viewport 640 wide, x 600 to 700 clears 600 to 640. The scissor
    // and depth mask are changed on the way, so viewport and depth are left dirty.
    HRESULT STDMETHODCALLTYPE Clear(DWORD count, const D3DRECT* rects, DWORD flags, D3DCOLOR color,
                                    float z, DWORD stencil) override;
    HRESULT STDMETHODCALLTYPE SetViewport(const D3DVIEWPORT9* viewport) override;
    HRESULT STDMETHODCALLTYPE GetViewport(D3DVIEWPORT9* viewport) override;
    HRESULT STDMETHODCALLTYPE SetRenderState(D3DRENDERSTATETYPE state, DWORD value) override;
    HRESULT STDMETHODCALLTYPE GetRenderState(D3DRENDERSTATETYPE state, DWORD* value) override;
    HRESULT STDMETHODCALLTYPE SetSamplerState(DWORD sampler, D3DSAMPLERSTATETYPE type,
                                              DWORD value) override;
    HRESULT STDMETHODCALLTYPE GetSamplerState(DWORD sampler, D3DSAMPLERSTATETYPE type,
                                              DWORD* value) override;
    HRESULT STDMETHODCALLTYPE SetTexture(DWORD stage, IDirect3DBaseTexture9* texture) override;
    HRESULT STDMETHODCALLTYPE GetTexture(DWORD stage, IDirect3DBaseTexture9** texture) override;
    HRESULT STDMETHODCALLTYPE SetTextureStageState(DWORD stage, D3DTEXTURESTAGESTATETYPE type,
                                                   DWORD value) override;
    HRESULT STDMETHODCALLTYPE GetTextureStageState(DWORD stage, D3DTEXTURESTAGESTATETYPE type,
                                                   DWORD* value) override;
    HRESULT STDMETHODCALLTYPE SetTransform(D3DTRANSFORMSTATETYPE type,
                                           const D3DMATRIX* matrix) override;
    HRESULT STDMETHODCALLTYPE GetTransform(D3DTRANSFORMSTATETYPE type, D3DMATRIX* matrix) override;
    // The bounds check is done in 64 bits: start vertex 4, two listed triangles and stride 24 need
    // (4 + 6) * 24 = 240 bytes past the stream offset. Depth is owed before trimming, because
    // triangles with nothing to show may still write depth.
    HRESULT STDMETHODCALLTYPE DrawPrimitive(D3DPRIMITIVETYPE type, UINT startVertex,
                                            UINT primitiveCount) override;
    HRESULT STDMETHODCALLTYPE SetFVF(DWORD fvf) override;
    HRESULT STDMETHODCALLTYPE SetStreamSource(UINT stream, IDirect3DVertexBuffer9* buffer,
                                              UINT offset, UINT stride) override;

    // Test seam.
    std::vector<uint32_t> ReadPixels(int x, int y, int width, int height);
    std::vector<uint32_t> ReadWindow(int* width, int* height);
    uint64_t PresentCount() const { return presents; }
    uint64_t DrawCount() const { return draws; }
    // Leaves out only glDrawArrays; conversion, state changes and counting still run.
    void DiscardDraws(bool discard) { discardDraws = discard; }
    void CountCoverage(bool count) { countCoverage = count; }
    void PlainDraws(bool plain) { plainDraws = plain; }
    double CoveredPixels() const { return covered; }
    int SwapInterval() const { return swapInterval; }
    bool StatePending() const { return state.dirty != 0; }

private:
    explicit Device(HWND window);
    void makeCurrent();
    HRESULT applyParameters(D3DPRESENT_PARAMETERS* parameters);
    bool createTarget(UINT width, UINT height, bool depth);
    void destroyTarget();
    void clearTarget();
    void blitToWindow();
    void copyToWindow(int x, int y);

    // The draw-time steps, in the order applyState runs them.
    // What a draw may leave out of the state and still give the same pixels.
    struct Shortcuts {
        bool skipDepth = false;
        bool unblended = false;
        bool nearest = false;
    };
    // The shortcuts are switched last, on every draw, because applyDepth and applyBlend set their
    // capabilities from the render state alone. A change between pre-transformed and transformed
    // vertices dirties viewport and transform, which both depend on it.
    void applyState(bool pretransformed, Shortcuts shortcuts);
    void applyViewport(bool pretransformed);
    void applyDepth();
    void applyRaster();
    void applyBlend();
    // Calls GL only when the wanted value differs from the remembered one, so whatever else
    // toggles the capability must update applied too, as applyDepth and applyBlend do.
    void switchCapability(GLenum capability, bool on, bool& applied);

    // The shortcuts that leave the picture as it is.
    enum class AlphaSource { kDiffuse, kTexture, kTextureTimesDiffuse, kOther };
    AlphaSource alphaSource() const;
    bool opaqueDiffuse(UINT count) const;
    bool oneToOneTexels(D3DPRIMITIVETYPE type, UINT count, const VertexLayout& layout) const;
    bool replacesPixels(UINT count, bool oneToOne) const;
    bool texelCentred(UINT first, UINT corners, const Texture& texture) const;
    bool trimTransparent(D3DPRIMITIVETYPE type, UINT count, const VertexLayout& layout,
                         bool owesDepth, UINT* kept);
    bool cutToTiles(const Texture& texture, UINT* kept);
    bool depthTested() const;
    bool atDepthZero(UINT count, bool pretransformed) const;
    void oweDepth(D3DPRIMITIVETYPE type, UINT count);
    // Asked even for plain draws, so depth owed before plainDraws was switched on still gets
    // written.
    bool readsOwedDepth(UINT count, bool pretransformed) const;
    void payOwedDepth();
    void applyFixedFunction();
    void applyTextures();
    void applySampler(DWORD sampler);
    void deleteGarbage();
    // D3D's row-vector matrices have the same memory layout as GL's column-vector ones, so they
    // load without a transpose.
    void applyTransform(bool pretransformed);
    // x2 and y2 are exclusive: 10, 20, 110, 70 gives a box of 100 by 50. GL rejects a negative
    // size, so Clear skips empty intersections first.
    void setScissor(LONG x1, LONG y1, LONG x2, LONG y2);
    void countCovered(D3DPRIMITIVETYPE type, UINT count, bool pretransformed);
    // With rhw 0.5, x 100 becomes 200 with w 2; GL's divide restores 100 and interpolation stays
    // perspective-correct. An rhw of 0 is taken as w 1.
    void convertVertices(const unsigned char* first, UINT stride, UINT count,
                         const VertexLayout& layout);

    HWND window;
    SDL_GLContext context = nullptr;
    D3DPRESENT_PARAMETERS parameters{};
    RenderTarget target;
    DeviceState state;
    PoolCounter defaultPool;
    TextureGarbagePtr garbage;
    UINT maxTextureSize = 0;
    bool inScene = false;
    uint64_t presents = 0;
    uint64_t draws = 0;
    bool discardDraws = false;
    bool countCoverage = false;
    // Every draw as the state reads and the back buffer stretched by a textured quad, without
    // the shortcuts that leave the picture as it is.
    bool plainDraws = false;
    double covered = 0;
    int swapInterval = 0;
    // Triangles drawn without their depth writes, by viewport: owedVertices from first on.
    struct OwedDepth {
        D3DVIEWPORT9 viewport;
        size_t first, count;
    };
    std::vector<OwedDepth> owedDepth;
    std::vector<float> owedVertices;
    // GL reads these arrays during glDrawArrays, so they must not be resized between setting the
    // pointers and drawing.
    std::vector<float> positions;
    // D3DCOLOR 0x80FF4020 is stored as the bytes FF, 40, 20, 80.
    std::vector<unsigned char> colors;
    // Left untouched by a format without texture coordinates, so the contents may belong to an
    // earlier draw; check layout.texCoord before reading.
    std::vector<float> texCoords;
};

} // namespace d3d9
