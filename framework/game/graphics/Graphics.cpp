/*
 * Owns the Direct3D 9 device and what outlasts a single drawing context: the two shared vertex
 * buffers, the open scene and a cache of the stream, viewport and sampler state last sent.
 * Creating a context counts it and opens the scene; its sink's end calls ContextDestroyed, and the
 * last one closes the scene. Flushes come back through BeginScene and SetViewport, which skip
 * calls the cache shows to be redundant. Initialize must succeed before any drawing, as the device
 * is used without a null check. On a lost device, OnDeviceLost comes before Restore.
 */
#include "Graphics.h"

#include "DeviceLostListener.h"
#include "Graphics2D.h"
#include "Graphics3D.h"
#include "framework/core/ErrorCallback.h"
#include "framework/game/Frame.h"

namespace Vesk::Game {
namespace {

IDirect3DDevice9* createDevice(IDirect3D9* d3d, HWND window, DWORD processing) {
    IDirect3DDevice9* device = nullptr;
    D3DPRESENT_PARAMETERS* parameters = Frame::GetInstance()->GetPresentParameters();
    HRESULT hr = d3d->CreateDevice(D3DADAPTER_DEFAULT, D3DDEVTYPE_HAL, window, processing,
                                   parameters, &device);
    if (FAILED(hr) && device) device->Release();
    return SUCCEEDED(hr) ? device : nullptr;
}

} // namespace

// The Frame is made first, so it outlives the graphics singleton.
Graphics::Graphics() {
    Frame::GetInstance();
}

// The listeners are not told: they are going away with the process.
Graphics::~Graphics() {
    lostListeners.clear();
    vertexBuffer3D.Reset();
    vertexBuffer2D.Reset();
    device.Reset();
}

Graphics* Graphics::GetInstance() {
    static Graphics instance;
    return &instance;
}

// The extended interface is never offered on this platform, so only the plain path exists.
void Graphics::Initialize(bool, Ptr<IDirect3D9> direct3D) {
    Frame* frame = Frame::GetInstance();
    IDirect3DDevice9* created =
        createDevice(direct3D.Get(), frame->window, D3DCREATE_HARDWARE_VERTEXPROCESSING);
    // Software vertex processing is the fallback when hardware processing is refused; if both
    // fail, device stays empty and initialized false.
    if (!created)
        created = createDevice(direct3D.Get(), frame->window, D3DCREATE_SOFTWARE_VERTEXPROCESSING);
    if (!created) return ErrorCallback(L"グラフィックデバイスが取得できませんでした。");
    device = MakeComPtr(created);
    if (FAILED(device->GetDeviceCaps(&caps)))
        return ErrorCallback(L"グラフィックデバイス情報の取得に失敗しました。");
    setDefaultStates();
    createVertexBuffers();
    // The same starting rectangle as a new sink's, so flushes that keep the default viewport send
    // nothing.
    viewportX = 0;
    viewportY = 0;
    viewportWidth = frame->logicalWidth;
    viewportHeight = frame->logicalHeight;
    initialized = true;
}

void Graphics::setDefaultStates() {
    device->SetSamplerState(0, D3DSAMP_MINFILTER, D3DTEXF_LINEAR);
    device->SetSamplerState(0, D3DSAMP_MAGFILTER, D3DTEXF_LINEAR);
    device->SetSamplerState(0, D3DSAMP_ADDRESSU, D3DTADDRESS_BORDER);
    device->SetSamplerState(0, D3DSAMP_ADDRESSV, D3DTADDRESS_BORDER);
    // Neither vertex format has normals, so lighting is off and the diffuse colour is used as
    // given.
    device->SetRenderState(D3DRS_LIGHTING, FALSE);
}

void Graphics::createVertexBuffers() {
    IDirect3DVertexBuffer9* buffer2D = nullptr;
    IDirect3DVertexBuffer9* buffer3D = nullptr;
    // 16384 * 28 = 458752 bytes for 2D and 1024 * 24 = 24576 for 3D. Default-pool buffers do not
    // survive a device reset, so Restore calls this method again.
    HRESULT hr2D = device->CreateVertexBuffer(kVertexCount2D * kVertexSize2D, D3DUSAGE_WRITEONLY,
                                              kFvf2D, D3DPOOL_DEFAULT, &buffer2D, nullptr);
    HRESULT hr3D = device->CreateVertexBuffer(kVertexCount3D * kVertexSize3D, D3DUSAGE_WRITEONLY,
                                              kFvf3D, D3DPOOL_DEFAULT, &buffer3D, nullptr);
    if (SUCCEEDED(hr2D) && buffer2D) vertexBuffer2D = MakeComPtr(buffer2D);
    if (SUCCEEDED(hr3D) && buffer3D) vertexBuffer3D = MakeComPtr(buffer3D);
    if (!vertexBuffer2D || !vertexBuffer3D) ErrorCallback(L"頂点バッファの確保に失敗しました。");
}

void Graphics::BeginScene() {
    if (sceneOpen) return;
    if (FAILED(device->BeginScene())) return ErrorCallback(L"BeginScene関数に失敗しました。");
    // Inverting the cache makes SetStreamMode bind the current mode again.
    streamMode3D = !streamMode3D;
    // With the cache at false, the flip makes it true and this passes false: the values differ, so
    // the 2D buffer is bound and the cache is false again.
    SetStreamMode(!streamMode3D);
    sceneOpen = true;
}

void Graphics::SetStreamMode(bool threeD) {
    if (threeD == streamMode3D) return;
    streamMode3D = threeD;
    IDirect3DVertexBuffer9* buffer = threeD ? vertexBuffer3D.Get() : vertexBuffer2D.Get();
    UINT stride = threeD ? kVertexSize3D : kVertexSize2D;
    if (FAILED(device->SetStreamSource(0, buffer, 0, stride)))
        return ErrorCallback(L"ストリームソースの設定に失敗しました。");
    if (FAILED(device->SetFVF(threeD ? kFvf3D : kFvf2D)))
        return ErrorCallback(L"FVFの設定に失敗しました。");
    if (threeD) return;
    // 3D drawing may have left another address mode or fog switched on; 2D puts both back.
    if (samplerAddress != D3DTADDRESS_BORDER) {
        samplerAddress = D3DTADDRESS_BORDER;
        device->SetSamplerState(0, D3DSAMP_ADDRESSU, D3DTADDRESS_BORDER);
        device->SetSamplerState(0, D3DSAMP_ADDRESSV, D3DTADDRESS_BORDER);
    }
    device->SetRenderState(D3DRS_FOGENABLE, FALSE);
}

void Graphics::SetViewport(int32_t x, int32_t y, int32_t width, int32_t height) {
    if (x == viewportX && y == viewportY && width == viewportWidth && height == viewportHeight)
        return;
    viewportX = x, viewportY = y, viewportWidth = width, viewportHeight = height;
    D3DVIEWPORT9 viewport{DWORD(x), DWORD(y), DWORD(width), DWORD(height), 0.0f, 1.0f};
    device->SetViewport(&viewport);
}

Graphics2D* Graphics::CreateGraphics2D() {
    ++openContexts;
    BeginScene();
    return new Graphics2D(vertexBuffer2D);
}

Graphics3D* Graphics::CreateGraphics3D() {
    ++openContexts;
    BeginScene();
    return new Graphics3D(vertexBuffer3D);
}

void Graphics::ContextDestroyed() {
    // With a 2D and a 3D context open the count goes 2, 1, 0, and EndScene runs at 0.
    if (--openContexts != 0 || !sceneOpen) return;
    if (FAILED(device->EndScene())) ErrorCallback(L"EndScene関数に失敗しました。");
    sceneOpen = false;
}

void Graphics::OnDeviceLost() {
    for (DeviceLostListener* listener : lostListeners)
        listener->OnLost();
    // Direct3D 9 refuses to reset a device while default-pool resources exist, so listeners and
    // buffers let go first.
    vertexBuffer2D.Reset();
    vertexBuffer3D.Reset();
    deviceLost = true;
}

// The caches stay: the next BeginScene binds the stream again.
void Graphics::Restore() {
    // On failure deviceLost stays true and no listener is called.
    if (FAILED(device->Reset(Frame::GetInstance()->GetPresentParameters())))
        return ErrorCallback(L"デバイスの復帰に失敗しました。");
    createVertexBuffers();
    for (DeviceLostListener* listener : lostListeners)
        listener->OnReset();
    // A reset returns sampler and render states to their defaults.
    setDefaultStates();
    deviceLost = false;
}

} // namespace Vesk::Game
