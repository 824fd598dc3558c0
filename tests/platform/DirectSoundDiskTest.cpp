// Records the real device output through SDL's disk driver: an effect over looping music.
#include <dsound.h>

#include <gtest/gtest.h>

#include <chrono>
#include <cmath>
#include <cstring>
#include <thread>
#include <vector>

#include "DiskAudioRecording.h"

namespace {

// Puts `value` in every sample of a stereo 16-bit buffer, so a level in the recording tells which
// buffers were sounding. A frame is 4 bytes: 4410 frames take 17640 bytes. Returns nullptr when
// creation fails; otherwise the caller owns the reference.
IDirectSoundBuffer* makeConstant(IDirectSound8* device, DWORD frames, int16_t value) {
    WAVEFORMATEX f = {};
    f.wFormatTag = WAVE_FORMAT_PCM;
    f.nChannels = 2;
    f.nSamplesPerSec = 44100;
    f.wBitsPerSample = 16;
    f.nBlockAlign = 4;
    f.nAvgBytesPerSec = 44100 * 4;
    DSBUFFERDESC desc = {};
    desc.dwSize = sizeof desc;
    desc.dwFlags = DSBCAPS_CTRLVOLUME | DSBCAPS_CTRLPAN | DSBCAPS_CTRLPOSITIONNOTIFY;
    desc.dwBufferBytes = frames * 4;
    desc.lpwfxFormat = &f;
    IDirectSoundBuffer* buffer = nullptr;
    if (device->CreateSoundBuffer(&desc, &buffer, nullptr) != DS_OK) return nullptr;
    void* p;
    DWORD n;
    buffer->Lock(0, 0, &p, &n, nullptr, nullptr, DSBLOCK_ENTIREBUFFER);
    std::vector<int16_t> samples(frames * 2, value);
    std::memcpy(p, samples.data(), n);
    buffer->Unlock(p, n, nullptr, 0);
    return buffer;
}

DWORD position(IDirectSoundBuffer* buffer) {
    DWORD play = 0;
    buffer->GetCurrentPosition(&play, nullptr);
    return play;
}

// Polls the play cursor and returns false after 20 seconds. The cursor wraps, so `bytes` must lie
// below the buffer's size or it is never reached.
bool waitFor(IDirectSoundBuffer* buffer, DWORD bytes) {
    auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(20);
    while (position(buffer) < bytes) {
        if (std::chrono::steady_clock::now() > deadline) return false;
        std::this_thread::sleep_for(std::chrono::milliseconds(2));
    }
    return true;
}

TEST(DirectSoundDisk, EffectOverMusicHasItsLevelAndLength) {
    DiskAudio::Recording recording("dsound-disk");
    IDirectSound8* device = nullptr;
    ASSERT_EQ(DirectSoundCreate8(nullptr, &device, nullptr), DS_OK);

    // Music at -15.05 dB (the game's half volume), an effect of 4410 frames at full volume.
    const int16_t kMusic = 8000, kEffect = 4000;
    const DWORD kEffectFrames = 4410;
    IDirectSoundBuffer* music = makeConstant(device, 44100, kMusic);
    IDirectSoundBuffer* effect = makeConstant(device, kEffectFrames, kEffect);
    ASSERT_TRUE(music && effect);
    music->SetVolume(-1505);
    music->Play(0, 0, DSBPLAY_LOOPING);
    // 5000 frames of music alone, which the check needs in order to find the music's own level
    // first.
    ASSERT_TRUE(waitFor(music, 20000));
    DWORD musicAtStart = position(music);
    effect->Play(0, 0, 0);
    // The effect's 17640 bytes plus 10000 frames of music alone after it. From a start near 20000
    // the target is about 77640, well short of the wrap at 176400.
    ASSERT_TRUE(waitFor(music, musicAtStart + kEffectFrames * 4 + 40000));
    music->Stop();

    std::vector<int16_t> out = recording.Left();
    effect->Release();
    music->Release();
    device->Release();

    // 8000 * 10^-0.7525 is about 1414, so music and effect together reach 5414.
    const int musicLevel = int(std::lrint(kMusic * std::pow(10.0, -1505 / 2000.0)));
    DiskAudio::EffectSpan span;
    ASSERT_NO_FATAL_FAILURE(
        DiskAudio::ExpectEffectOverMusic(out, musicLevel, kEffect, kEffectFrames, &span));
    // It starts with a callback soon after Play (a few callbacks of slack for a loaded machine).
    size_t startAfterMusic = span.firstEffect - span.firstMusic;
    // The cursor counts bytes and the recording frames, hence the division by 4. The slack of 4096
    // frames is about 93 ms.
    EXPECT_GE(startAfterMusic, musicAtStart / 4);
    EXPECT_LE(startAfterMusic, musicAtStart / 4 + 4 * 1024);
}

} // namespace
