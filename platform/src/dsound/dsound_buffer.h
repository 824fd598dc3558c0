// A secondary buffer: a byte ring the mixer reads at its own rate, with position notifications.
#pragma once

#include <dsound.h>

#include <cstdint>
#include <vector>

#include "common/com_object.h"

namespace dsound {

class SoundBuffer final : public platform::ComObject<
                              platform::ComInterface<IDirectSoundBuffer8, IID_IDirectSoundBuffer8,
                                                     IID_IDirectSoundBuffer>,
                              platform::ComInterface<IDirectSoundNotify, IID_IDirectSoundNotify>> {
public:
    // Checks the description the way DirectSound does; the ring starts silent.
    static HRESULT Create(LPCDSBUFFERDESC desc, SoundBuffer** out);

    STDMETHOD(GetCurrentPosition)(LPDWORD playCursor, LPDWORD writeCursor) override;
    STDMETHOD(Lock)
    (DWORD offset, DWORD bytes, LPVOID* audio1, LPDWORD bytes1, LPVOID* audio2, LPDWORD bytes2,
     DWORD flags) override;
    STDMETHOD(Play)(DWORD reserved, DWORD priority, DWORD flags) override;
    STDMETHOD(SetCurrentPosition)(DWORD newPosition) override;
    STDMETHOD(SetVolume)(LONG volume) override;
    STDMETHOD(SetPan)(LONG pan) override;
    STDMETHOD(Stop)() override;
    STDMETHOD(Unlock)(LPVOID audio1, DWORD bytes1, LPVOID audio2, DWORD bytes2) override;

    STDMETHOD(SetNotificationPositions)(DWORD count, LPCDSBPOSITIONNOTIFY positions) override;

    // Called by the mixer under its lock: adds frames of this buffer, converted to the device
    // rate, with gain and pan, into acc (interleaved stereo), and appends the events whose
    // offsets the play cursor passed.
    void MixInto(float* acc, int frames, std::vector<HANDLE>& passed);

private:
    SoundBuffer(uint8_t* ring, DWORD bytes, const WAVEFORMATEX& format, DWORD flags);
    ~SoundBuffer() override;

    void readFrame(uint32_t at, float& left, float& right) const;
    uint32_t advance(uint32_t at, uint32_t by) const;
    void updateGains();

    uint8_t* const ring;
    const uint32_t size;
    const DWORD flags;
    const uint32_t rate;
    const uint16_t channels;
    const uint16_t sampleBytes;
    const uint16_t frameBytes;
    const double step; // buffer frames per device frame

    // Guarded by the mixer lock.
    bool playing = false;
    bool looping = false;
    uint32_t cursor = 0; // byte offset of the next frame to mix
    double fraction = 0; // position between that frame and the next
    LONG volume = 0;
    LONG pan = 0;
    float leftGain = 1;
    float rightGain = 1;
    std::vector<DSBPOSITIONNOTIFY> notifications;
};

} // namespace dsound
