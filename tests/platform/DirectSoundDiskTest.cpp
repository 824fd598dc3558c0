// Records the real device output through SDL's disk driver: an effect over looping music.
#include <dsound.h>

#include <gtest/gtest.h>

#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <string>
#include <thread>
#include <vector>

#include <unistd.h>

namespace {

namespace fs = std::filesystem;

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

bool waitFor(IDirectSoundBuffer* buffer, DWORD bytes) {
    auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(20);
    while (position(buffer) < bytes) {
        if (std::chrono::steady_clock::now() > deadline) return false;
        std::this_thread::sleep_for(std::chrono::milliseconds(2));
    }
    return true;
}

TEST(DirectSoundDisk, EffectOverMusicHasItsLevelAndLength) {
    fs::path file =
        fs::temp_directory_path() / ("dsound-disk-" + std::to_string(getpid()) + ".raw");
    setenv("SDL_AUDIODRIVER", "disk", 1);
    setenv("SDL_DISKAUDIOFILE", file.c_str(), 1);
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
    ASSERT_TRUE(waitFor(music, 20000));
    DWORD musicAtStart = position(music);
    effect->Play(0, 0, 0);
    ASSERT_TRUE(waitFor(music, musicAtStart + kEffectFrames * 4 + 40000));
    music->Stop();

    std::ifstream in(file, std::ios::binary);
    std::vector<int16_t> out;
    int16_t pair[2];
    while (in.read(reinterpret_cast<char*>(pair), sizeof pair))
        out.push_back(pair[0]);
    effect->Release();
    music->Release();
    device->Release();
    fs::remove(file);

    const int musicLevel = int(std::lrint(kMusic * std::pow(10.0, -1505 / 2000.0)));
    size_t firstMusic = 0;
    while (firstMusic < out.size() && out[firstMusic] == 0)
        ++firstMusic;
    ASSERT_LT(firstMusic, out.size());
    EXPECT_NEAR(out[firstMusic], musicLevel, 1);
    size_t firstEffect = firstMusic;
    while (firstEffect < out.size() && out[firstEffect] < musicLevel + kEffect / 2)
        ++firstEffect;
    ASSERT_LT(firstEffect, out.size());
    size_t effectEnd = firstEffect;
    while (effectEnd < out.size() && out[effectEnd] > musicLevel + kEffect / 2) {
        EXPECT_NEAR(out[effectEnd], musicLevel + kEffect, 1) << "frame " << effectEnd;
        ++effectEnd;
    }
    EXPECT_EQ(effectEnd - firstEffect, kEffectFrames) << "the effect plays once, whole";
    // It starts with a callback soon after Play (a few callbacks of slack for a loaded machine).
    size_t startAfterMusic = firstEffect - firstMusic;
    EXPECT_GE(startAfterMusic, musicAtStart / 4);
    EXPECT_LE(startAfterMusic, musicAtStart / 4 + 4 * 1024);
    ASSERT_LT(effectEnd, out.size());
    EXPECT_NEAR(out[effectEnd], musicLevel, 1) << "the music goes on alone";
}

} // namespace
