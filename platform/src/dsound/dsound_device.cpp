// The DirectSound device object: secondary buffers on the one shared audio device.
#include <dsound.h>

#include <new>

#include "common/com_object.h"
#include "dsound_buffer.h"
#include "dsound_mixer.h"

// Provides the way into DirectSound: DirectSoundCreate8 opens the audio output and returns a
// SoundDevice, which hands each buffer description on to SoundBuffer::Create. The device object
// keeps no state and takes no part in playback, since a buffer registers itself with the mixer
// when it is created.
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

// Buffers live on without the device: the audio device itself stays open.
class SoundDevice final
    : public platform::ComObject<platform::ComInterface<IDirectSound8, IID_IDirectSound8>> {
public:
    STDMETHOD(CreateSoundBuffer)
    (LPCDSBUFFERDESC desc, IDirectSoundBuffer** buffer, LPUNKNOWN outer) override {
        if (!buffer)
            return Fail("dsound", "CreateSoundBuffer", "no result pointer", DSERR_INVALIDPARAM);
        *buffer = nullptr;
        if (outer) return Fail("dsound", "CreateSoundBuffer", "aggregation", DSERR_NOAGGREGATION);
        // SoundBuffer implements two interfaces, so it is received under its own type and then
        // cast to the buffer interface the caller asked for.
        SoundBuffer* made = nullptr;
        HRESULT hr = SoundBuffer::Create(desc, &made);
        // Create has already reported its failure, so the code is passed on without a second
        // report.
        if (FAILED(hr)) return hr;
        *buffer = static_cast<IDirectSoundBuffer8*>(made);
        return DS_OK;
    }

    // Every level mixes the same way here; the window is not needed without focus muting.
    STDMETHOD(SetCooperativeLevel)(HWND, DWORD newLevel) override {
        // The levels are consecutive numbers, so two comparisons refuse zero and anything beyond
        // the last one. The accepted level is not stored.
        if (newLevel < DSSCL_NORMAL || newLevel > DSSCL_WRITEPRIMARY)
            return Fail("dsound", "SetCooperativeLevel", "unknown level", DSERR_INVALIDPARAM);
        return DS_OK;
    }
};

} // namespace
} // namespace dsound

HRESULT WINAPI DirectSoundCreate8(LPCGUID device, LPDIRECTSOUND8* sound, LPUNKNOWN outer) {
    using platform::Fail;
    if (!sound)
        return Fail("dsound", "DirectSoundCreate8", "no result pointer", DSERR_INVALIDPARAM);
    *sound = nullptr;
    if (outer) return Fail("dsound", "DirectSoundCreate8", "aggregation", DSERR_NOAGGREGATION);
    // Only a null pointer selects the default device; a GUID is refused whatever it names.
    if (device)
        return Fail("dsound", "DirectSoundCreate8", "only the default device", DSERR_NODRIVER);
    // Opened before the object is made, so a caller never receives a device object without audio
    // output behind it.
    if (!dsound::OpenDevice()) return DSERR_NODRIVER;
    auto* made = new (std::nothrow) dsound::SoundDevice;
    if (!made) return Fail("dsound", "DirectSoundCreate8", "device", DSERR_OUTOFMEMORY);
    *sound = made;
    return DS_OK;
}
