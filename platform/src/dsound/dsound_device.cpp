// The DirectSound device object: secondary buffers on the one shared audio device.
#include <dsound.h>

#include <atomic>
#include <new>

#include "dsound_buffer.h"
#include "dsound_mixer.h"

const IID IID_IDirectSound8 = {
    0xC50A7E93, 0xF395, 0x4834, {0x9E, 0xF6, 0x7F, 0xA9, 0x9D, 0xE5, 0x09, 0x66}};
const IID IID_IDirectSoundBuffer = {
    0x279AFA85, 0x4981, 0x11CE, {0xA5, 0x21, 0x00, 0x20, 0xAF, 0x0B, 0xE5, 0x60}};
const IID IID_IDirectSoundBuffer8 = {
    0x6825A449, 0x7524, 0x4D82, {0x92, 0x0F, 0x50, 0xE3, 0x6A, 0xB3, 0xAB, 0x1E}};
const IID IID_IDirectSoundNotify = {
    0xB0210783, 0x89CD, 0x11D0, {0xAF, 0x08, 0x00, 0xA0, 0xC9, 0x25, 0xCD, 0x16}};

namespace dsound {
namespace {

const IID kIID_IUnknown = {0x00000000, 0x0000, 0x0000, {0xC0, 0, 0, 0, 0, 0, 0, 0x46}};

class SoundDevice final : public IDirectSound8 {
public:
    STDMETHOD(QueryInterface)(REFIID riid, void** object) override {
        if (!object) return E_POINTER;
        *object = nullptr;
        if (!(riid == kIID_IUnknown || riid == IID_IDirectSound8)) return E_NOINTERFACE;
        *object = static_cast<IDirectSound8*>(this);
        AddRef();
        return S_OK;
    }
    STDMETHOD_(ULONG, AddRef)() override { return refs.fetch_add(1) + 1; }
    // Buffers live on without the device: the audio device itself stays open.
    STDMETHOD_(ULONG, Release)() override {
        ULONG left = refs.fetch_sub(1) - 1;
        if (left == 0) delete this;
        return left;
    }

    STDMETHOD(CreateSoundBuffer)
    (LPCDSBUFFERDESC desc, IDirectSoundBuffer** buffer, LPUNKNOWN outer) override {
        if (!buffer) return Fail("CreateSoundBuffer", "no result pointer", DSERR_INVALIDPARAM);
        *buffer = nullptr;
        if (outer) return Fail("CreateSoundBuffer", "aggregation", DSERR_NOAGGREGATION);
        SoundBuffer* made = nullptr;
        HRESULT hr = SoundBuffer::Create(desc, &made);
        if (FAILED(hr)) return hr;
        *buffer = static_cast<IDirectSoundBuffer8*>(made);
        return DS_OK;
    }

    // Every level mixes the same way here; the window is not needed without focus muting.
    STDMETHOD(SetCooperativeLevel)(HWND, DWORD newLevel) override {
        if (newLevel < DSSCL_NORMAL || newLevel > DSSCL_WRITEPRIMARY)
            return Fail("SetCooperativeLevel", "unknown level", DSERR_INVALIDPARAM);
        return DS_OK;
    }

private:
    std::atomic<ULONG> refs{1};
};

} // namespace
} // namespace dsound

HRESULT WINAPI DirectSoundCreate8(LPCGUID device, LPDIRECTSOUND8* sound, LPUNKNOWN outer) {
    using dsound::Fail;
    if (!sound) return Fail("DirectSoundCreate8", "no result pointer", DSERR_INVALIDPARAM);
    *sound = nullptr;
    if (outer) return Fail("DirectSoundCreate8", "aggregation", DSERR_NOAGGREGATION);
    if (device) return Fail("DirectSoundCreate8", "only the default device", DSERR_NODRIVER);
    if (!dsound::OpenDevice()) return DSERR_NODRIVER;
    auto* made = new (std::nothrow) dsound::SoundDevice;
    if (!made) return Fail("DirectSoundCreate8", "device", DSERR_OUTOFMEMORY);
    *sound = made;
    return DS_OK;
}
