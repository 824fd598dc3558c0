// The sound manager on the real device, recorded through SDL's disk driver: one effect over
// music, then the music's fade.
#include "framework/game/sound/SoundManager.h"

#include <gtest/gtest.h>

#include <chrono>
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <thread>

#include <unistd.h>

#include "PlayTestSupport.h"

namespace {

namespace fs = std::filesystem;
using namespace soundtest;
using Vesk::Game::SoundManager;

// Frames the disk driver has written so far.
size_t recordedFrames(const fs::path& file) {
    std::error_code error;
    uintmax_t bytes = fs::file_size(file, error);
    return error ? 0 : size_t(bytes / 4);
}

bool waitForRecorded(const fs::path& file, size_t frames) {
    auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(30);
    while (recordedFrames(file) < frames) {
        if (std::chrono::steady_clock::now() > deadline) return false;
        std::this_thread::sleep_for(std::chrono::milliseconds(2));
    }
    return true;
}

std::vector<int16_t> readLeft(const fs::path& file) {
    std::ifstream in(file, std::ios::binary);
    std::vector<int16_t> out;
    int16_t pair[2];
    while (in.read(reinterpret_cast<char*>(pair), sizeof pair))
        out.push_back(pair[0]);
    return out;
}

TEST(SoundDisk, AnEffectOverMusicHasItsLevelAndTimingThenTheMusicFades) {
    const fs::path file =
        fs::temp_directory_path() / ("sound-disk-" + std::to_string(getpid()) + ".raw");
    setenv("SDL_AUDIODRIVER", "disk", 1);
    setenv("SDL_DISKAUDIOFILE", file.c_str(), 1);
    SoundManager* m = SoundManager::GetInstance();
    ASSERT_TRUE(m->device);

    // Music at the half setting (-15.05 dB), an effect of 0.1 s at full volume.
    const int16_t kMusic = 8000, kEffect = 4000;
    const int kEffectFrames = 4410;
    m->SetBGMVolume(0.5f);
    m->PlayBGM(WaveOf(ConstantPcm(kRate, kMusic), 0));
    ASSERT_TRUE(waitForRecorded(file, 20000));
    const size_t beforeEffect = recordedFrames(file);
    m->PlaySE(WaveOf(ConstantPcm(kEffectFrames, kEffect)), 1.0f, 0.0f);
    ASSERT_TRUE(waitForRecorded(file, beforeEffect + kEffectFrames + 10000));

    // The fade at 60 frames a second; the music then stays stopped.
    m->FadeOutBGM();
    for (int i = 0; i < 60; ++i) {
        m->OnFrame();
        std::this_thread::sleep_for(std::chrono::milliseconds(16));
    }
    EXPECT_EQ(m->bgm.GetState(), State::Stopped);
    const size_t afterFade = recordedFrames(file);
    ASSERT_TRUE(waitForRecorded(file, afterFade + 10000));
    std::vector<int16_t> out = readLeft(file);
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
    // The effect's thread starts, is sent its sound and plays it within a few callbacks.
    EXPECT_GE(firstEffect + kChunkFrames, beforeEffect);
    EXPECT_LE(firstEffect, beforeEffect + 8 * kChunkFrames);
    size_t effectEnd = firstEffect;
    while (effectEnd < out.size() && out[effectEnd] > musicLevel + kEffect / 2) {
        EXPECT_NEAR(out[effectEnd], musicLevel + kEffect, 1) << "frame " << effectEnd;
        ++effectEnd;
    }
    EXPECT_EQ(effectEnd - firstEffect, size_t(kEffectFrames)) << "the effect plays once, whole";
    ASSERT_LT(effectEnd, out.size());
    EXPECT_NEAR(out[effectEnd], musicLevel, 1) << "the music goes on alone";

    // From the fade on the level only falls, in steps, to silence that stays.
    size_t fadeStart = effectEnd;
    while (fadeStart < out.size() && std::abs(out[fadeStart] - musicLevel) <= 1)
        ++fadeStart;
    ASSERT_LT(fadeStart, out.size());
    int steps = 0;
    for (size_t i = fadeStart + 1; i < out.size(); ++i) {
        ASSERT_LE(out[i], out[i - 1]) << "frame " << i;
        if (out[i] != out[i - 1]) ++steps;
    }
    EXPECT_GE(steps, 10) << "the fade goes down in many steps";
    EXPECT_EQ(out.back(), 0);
}

} // namespace
