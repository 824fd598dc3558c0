#include "dsound_buffer.h"

#include <cmath>
#include <cstdlib>
#include <cstring>
#include <new>

#include "dsound_mixer.h"

namespace dsound {
namespace {

bool formatSupported(const WAVEFORMATEX& f) {
    if (f.wFormatTag != WAVE_FORMAT_PCM) return false;
    if (f.nChannels < 1 || f.nChannels > 2) return false;
    if (f.wBitsPerSample != 8 && f.wBitsPerSample != 16) return false;
    if (f.nSamplesPerSec < 4 || f.nSamplesPerSec > 192000) return false;
    // The mixer steps by whole frames: a block that is not one frame cannot be read.
    return f.nBlockAlign == f.nChannels * (f.wBitsPerSample / 8);
}

// Hundredths of a decibel to amplitude; the floor is silence.
float attenuation(LONG hundredths) {
    if (hundredths <= DSBVOLUME_MIN) return 0.0f;
    return std::pow(10.0f, float(hundredths) / 2000.0f);
}

} // namespace

HRESULT SoundBuffer::Create(LPCDSBUFFERDESC desc, SoundBuffer** out) {
    *out = nullptr;
    if (!desc || desc->dwSize != sizeof(DSBUFFERDESC))
        return Fail("dsound", "CreateSoundBuffer", "bad description", DSERR_INVALIDPARAM);
    if (desc->dwFlags & DSBCAPS_PRIMARYBUFFER)
        return Fail("dsound", "CreateSoundBuffer", "no primary buffer", DSERR_UNSUPPORTED);
    if (desc->dwBufferBytes < DSBSIZE_MIN || desc->dwBufferBytes > DSBSIZE_MAX)
        return Fail("dsound", "CreateSoundBuffer", "size out of range", DSERR_INVALIDPARAM);
    if (!desc->lpwfxFormat)
        return Fail("dsound", "CreateSoundBuffer", "no format", DSERR_INVALIDPARAM);
    const WAVEFORMATEX& format = *desc->lpwfxFormat;
    if (!formatSupported(format))
        return Fail("dsound", "CreateSoundBuffer", "format", DSERR_BADFORMAT);

    // calloc keeps a large ring lazy; 8-bit silence is 0x80, so that one is written.
    auto* ring = static_cast<uint8_t*>(std::calloc(desc->dwBufferBytes, 1));
    if (!ring) return Fail("dsound", "CreateSoundBuffer", "ring", DSERR_OUTOFMEMORY);
    if (format.wBitsPerSample == 8) std::memset(ring, 0x80, desc->dwBufferBytes);
    auto* buffer = new (std::nothrow) SoundBuffer(ring, desc->dwBufferBytes, format, desc->dwFlags);
    if (!buffer) {
        std::free(ring);
        return Fail("dsound", "CreateSoundBuffer", "buffer", DSERR_OUTOFMEMORY);
    }
    Register(buffer);
    *out = buffer;
    return DS_OK;
}

SoundBuffer::SoundBuffer(uint8_t* ring, DWORD bytes, const WAVEFORMATEX& format, DWORD flags)
    : ring(ring), size(bytes), flags(flags), rate(format.nSamplesPerSec),
      channels(format.nChannels), sampleBytes(format.wBitsPerSample / 8),
      frameBytes(format.nBlockAlign), step(double(format.nSamplesPerSec) / kDeviceRate) {}

// The last release may come from any thread while the callback mixes: leave the mix first.
SoundBuffer::~SoundBuffer() {
    Unregister(this);
    std::free(ring);
}

HRESULT SoundBuffer::GetCurrentPosition(LPDWORD playCursor, LPDWORD writeCursor) {
    LockMixer();
    uint32_t play = cursor;
    UnlockMixer();
    // The next callback reads this far ahead of the play cursor.
    uint64_t ahead = uint64_t(std::ceil(kDeviceFrames * step)) * frameBytes;
    if (playCursor) *playCursor = play;
    if (writeCursor) *writeCursor = DWORD((play + ahead) % size);
    return DS_OK;
}

HRESULT SoundBuffer::Lock(DWORD offset, DWORD bytes, LPVOID* audio1, LPDWORD bytes1, LPVOID* audio2,
                          LPDWORD bytes2, DWORD lockFlags) {
    if (!audio1 || !bytes1) return Fail("dsound", "Lock", "no region pointer", DSERR_INVALIDPARAM);
    *audio1 = nullptr;
    *bytes1 = 0;
    if (audio2) *audio2 = nullptr;
    if (bytes2) *bytes2 = 0;
    if (lockFlags & DSBLOCK_ENTIREBUFFER) bytes = size;
    if (offset >= size || bytes == 0 || bytes > size)
        return Fail("dsound", "Lock", "range outside the buffer", DSERR_INVALIDPARAM);
    DWORD first = bytes < size - offset ? bytes : size - offset;
    *audio1 = ring + offset;
    *bytes1 = first;
    // Without a second region pointer the lock stops at the end of the ring.
    if (bytes > first && audio2 && bytes2) {
        *audio2 = ring;
        *bytes2 = bytes - first;
    }
    return DS_OK;
}

HRESULT SoundBuffer::Unlock(LPVOID audio1, DWORD bytes1, LPVOID audio2, DWORD bytes2) {
    auto inRing = [this](LPVOID p, DWORD n) {
        auto* b = static_cast<uint8_t*>(p);
        return b >= ring && b < ring + size && n <= size - uint32_t(b - ring);
    };
    if (!audio1 || !inRing(audio1, bytes1) || (audio2 && !inRing(audio2, bytes2)))
        return Fail("dsound", "Unlock", "region outside the buffer", DSERR_INVALIDPARAM);
    // The mixer takes the same lock, so it sees every byte written before this point.
    LockMixer();
    UnlockMixer();
    return DS_OK;
}

HRESULT SoundBuffer::Play(DWORD reserved, DWORD, DWORD playFlags) {
    if (reserved != 0) return Fail("dsound", "Play", "reserved argument", DSERR_INVALIDPARAM);
    LockMixer();
    playing = true;
    looping = (playFlags & DSBPLAY_LOOPING) != 0;
    UnlockMixer();
    return DS_OK;
}

// A mix under way signals what it passed before the buffer stops: once Stop returns, no event of
// the buffer is signalled again, so the caller may close them (and their handles be reused).
HRESULT SoundBuffer::Stop() {
    LockMix();
    LockMixer();
    playing = false;
    UnlockMixer();
    UnlockMix();
    return DS_OK;
}

HRESULT SoundBuffer::SetCurrentPosition(DWORD newPosition) {
    if (newPosition >= size)
        return Fail("dsound", "SetCurrentPosition", "past the end", DSERR_INVALIDPARAM);
    LockMixer();
    cursor = newPosition;
    fraction = 0;
    UnlockMixer();
    return DS_OK;
}

HRESULT SoundBuffer::SetVolume(LONG newVolume) {
    if (!(flags & DSBCAPS_CTRLVOLUME))
        return Fail("dsound", "SetVolume", "no control", DSERR_CONTROLUNAVAIL);
    if (newVolume < DSBVOLUME_MIN || newVolume > DSBVOLUME_MAX)
        return Fail("dsound", "SetVolume", "out of range", DSERR_INVALIDPARAM);
    LockMixer();
    volume = newVolume;
    updateGains();
    UnlockMixer();
    return DS_OK;
}

HRESULT SoundBuffer::SetPan(LONG newPan) {
    if (!(flags & DSBCAPS_CTRLPAN))
        return Fail("dsound", "SetPan", "no control", DSERR_CONTROLUNAVAIL);
    if (newPan < DSBPAN_LEFT || newPan > DSBPAN_RIGHT)
        return Fail("dsound", "SetPan", "out of range", DSERR_INVALIDPARAM);
    LockMixer();
    pan = newPan;
    updateGains();
    UnlockMixer();
    return DS_OK;
}

// Pan attenuates the far side only; the centre is full on both.
void SoundBuffer::updateGains() {
    float gain = attenuation(volume);
    leftGain = gain * (pan > 0 ? attenuation(-pan) : 1.0f);
    rightGain = gain * (pan < 0 ? attenuation(pan) : 1.0f);
}

HRESULT SoundBuffer::SetNotificationPositions(DWORD count, LPCDSBPOSITIONNOTIFY positions) {
    if (count > 0 && !positions)
        return Fail("dsound", "SetNotificationPositions", "none", DSERR_INVALIDPARAM);
    for (DWORD i = 0; i < count; ++i)
        if (positions[i].dwOffset >= size)
            return Fail("dsound", "SetNotificationPositions", "past the end", DSERR_INVALIDPARAM);
    std::vector<DSBPOSITIONNOTIFY> list(positions, positions + count);
    LockMixer();
    bool busy = playing;
    if (!busy) notifications.swap(list);
    UnlockMixer();
    if (busy)
        return Fail("dsound", "SetNotificationPositions", "buffer is playing", DSERR_INVALIDCALL);
    return DS_OK;
}

uint32_t SoundBuffer::advance(uint32_t at, uint32_t by) const {
    uint32_t next = at + by;
    return next >= size ? next - size : next;
}

// Frames may straddle the end of the ring: every byte is read through the wrap.
void SoundBuffer::readFrame(uint32_t at, float& left, float& right) const {
    auto sample = [this](uint32_t p) {
        if (sampleBytes == 1) return float(int(ring[p]) - 128) * 256.0f;
        uint32_t hi = p + 1 == size ? 0 : p + 1;
        return float(int16_t(uint16_t(ring[p] | (ring[hi] << 8))));
    };
    left = sample(at);
    right = channels == 2 ? sample(advance(at, sampleBytes)) : left;
}

void SoundBuffer::MixInto(float* acc, int frames, std::vector<HANDLE>& passed) {
    if (!playing) return;
    uint32_t start = cursor;
    uint64_t moved = 0;
    for (int i = 0; i < frames && playing; ++i) {
        float left, right;
        readFrame(cursor, left, right);
        if (fraction > 0) {
            float nextLeft, nextRight;
            readFrame(advance(cursor, frameBytes), nextLeft, nextRight);
            left += (nextLeft - left) * float(fraction);
            right += (nextRight - right) * float(fraction);
        }
        acc[2 * i] += left * leftGain;
        acc[2 * i + 1] += right * rightGain;
        for (fraction += step; fraction >= 1.0; fraction -= 1.0) {
            if (!looping && cursor + frameBytes >= size) {
                moved += size - cursor;
                playing = false;
                cursor = 0;
                fraction = 0;
                break;
            }
            cursor = advance(cursor, frameBytes);
            moved += frameBytes;
        }
    }
    // An offset is passed when the cursor moved onto or beyond it, counting round the wrap.
    for (const DSBPOSITIONNOTIFY& n : notifications) {
        uint64_t distance = n.dwOffset > start ? n.dwOffset - start : n.dwOffset + size - start;
        if (moved >= distance) passed.push_back(n.hEventNotify);
    }
}

} // namespace dsound
