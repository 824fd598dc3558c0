/*
 * Sums the registered sound buffers into one SDL output device of fixed format. SDL's audio thread
 * enters through audioCallback, which runs Mix; Mix cuts the request into chunks for mixChunk,
 * gathers the events that the buffers passed in a shared list, and signals them after the last
 * chunk. One lock covers opening and pausing the device, one a whole Mix, one the buffer list and
 * play state. Mix takes mixLock before stateLock, so code that needs both must take them in that
 * order.
 */
#include "dsound_mixer.h"

#include <SDL.h>
#include <synchapi.h>

#include <algorithm>
#include <atomic>
#include <cmath>
#include <mutex>
#include <vector>

#include "dsound_buffer.h"

namespace dsound {
namespace {

struct Mixer {
    std::mutex deviceLock; // opening and holding the device
    SDL_AudioDeviceID device = 0;
    bool held = false;

    std::mutex mixLock; // one Mix at a time; guards passed
    std::vector<HANDLE> passed;
    // Scratch space for one chunk, so a single mixChunk call may not exceed kDeviceFrames frames.
    // It is used only under mixLock.
    float acc[kDeviceFrames * kDeviceChannels];

    std::mutex stateLock; // buffers and their play state
    std::vector<SoundBuffer*> buffers;

    std::atomic<SignalFunction> signal{&SetEvent};
};

// Never destroyed: the audio thread may still call in while the process exits.
Mixer& mixer() {
    static Mixer* m = new Mixer;
    return *m;
}

void SDLCALL audioCallback(void*, Uint8* stream, int len) {
    // len counts bytes, and a stereo 16-bit frame takes 4 of them: 4096 bytes make 1024 frames.
    Mix(reinterpret_cast<int16_t*>(stream), len / int(sizeof(int16_t) * kDeviceChannels));
}

bool deviceRunning(SDL_AudioDeviceID device) {
    return device != 0 && SDL_WasInit(SDL_INIT_AUDIO) &&
           SDL_GetAudioDeviceStatus(device) != SDL_AUDIO_STOPPED;
}

void mixChunk(int16_t* out, int frames, Mixer& m) {
    std::fill(m.acc, m.acc + frames * kDeviceChannels, 0.0f);
    {
        std::lock_guard<std::mutex> lock(m.stateLock);
        for (SoundBuffer* buffer : m.buffers)
            buffer->MixInto(m.acc, frames, m.passed);
    }
    // DirectSound saturates the sum.
    for (int i = 0; i < frames * kDeviceChannels; ++i)
        out[i] = int16_t(std::clamp(std::lrint(m.acc[i]), -32768L, 32767L));
}

} // namespace

bool OpenDevice() {
    Mixer& m = mixer();
    std::lock_guard<std::mutex> lock(m.deviceLock);
    if (deviceRunning(m.device)) return true;
    m.device = 0;
    if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
        Fail("dsound", "DirectSoundCreate8", SDL_GetError(), DSERR_NODRIVER);
        return false;
    }
    SDL_AudioSpec want = {};
    want.freq = kDeviceRate;
    want.format = AUDIO_S16SYS;
    want.channels = kDeviceChannels;
    want.samples = kDeviceFrames;
    want.callback = audioCallback;
    SDL_AudioSpec have;
    // No changes allowed: SDL converts our fixed format to the hardware's.
    m.device = SDL_OpenAudioDevice(nullptr, 0, &want, &have, 0);
    if (m.device == 0) {
        Fail("dsound", "DirectSoundCreate8", SDL_GetError(), DSERR_NODRIVER);
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
        return false;
    }
    // SDL opens a device paused, so this call is what starts playback. A hold requested before the
    // device existed takes effect here.
    SDL_PauseAudioDevice(m.device, m.held ? 1 : 0);
    return true;
}

void Register(SoundBuffer* buffer) {
    Mixer& m = mixer();
    std::lock_guard<std::mutex> lock(m.stateLock);
    m.buffers.push_back(buffer);
}

void Unregister(SoundBuffer* buffer) {
    Mixer& m = mixer();
    std::lock_guard<std::mutex> lock(m.stateLock);
    // Waits for a chunk in progress to end; once this returns, no later chunk can reach the
    // buffer, so it may be freed.
    m.buffers.erase(std::remove(m.buffers.begin(), m.buffers.end(), buffer), m.buffers.end());
}

void LockMix() {
    mixer().mixLock.lock();
}
void UnlockMix() {
    mixer().mixLock.unlock();
}

void LockMixer() {
    mixer().stateLock.lock();
}
void UnlockMixer() {
    mixer().stateLock.unlock();
}

// Events are signalled outside the state lock, so a waiter may query the buffer at once.
void Mix(int16_t* out, int frames) {
    Mixer& m = mixer();
    std::lock_guard<std::mutex> lock(m.mixLock);
    // A request of 2500 frames runs as chunks of 1024, 1024 and 452. The state lock is released
    // between chunks, so other threads can get in.
    for (int done = 0; done < frames;) {
        int n = std::min(frames - done, kDeviceFrames);
        mixChunk(out + done * kDeviceChannels, n, m);
        done += n;
    }
    SignalFunction signal = m.signal.load();
    for (HANDLE event : m.passed)
        signal(event);
    m.passed.clear();
}

void SetSignalFunction(SignalFunction function) {
    // Null puts SetEvent back, so the stored pointer can be called without a check.
    mixer().signal = function ? function : &SetEvent;
}

void HoldDevice(bool hold) {
    Mixer& m = mixer();
    std::lock_guard<std::mutex> lock(m.deviceLock);
    m.held = hold;
    if (deviceRunning(m.device)) SDL_PauseAudioDevice(m.device, hold ? 1 : 0);
}

} // namespace dsound
