// The sound manager on the real device, recorded through SDL's disk driver: one effect over
// music, then the music's fade.
#include "framework/game/sound/SoundManager.h"

#include <gtest/gtest.h>

#include <chrono>
#include <cmath>
#include <cstdlib>
#include <thread>
#include <vector>

#include "PlayThreadTestSupport.h"
#include "platform/DiskAudioRecording.h"

namespace {

using namespace soundtest;
using Vesk::Game::SoundManager;

TEST(SoundDisk, AnEffectOverMusicHasItsLevelAndTimingThenTheMusicFades) {
    DiskAudio::Recording recording("sound-disk");
    SoundManager* m = SoundManager::GetInstance();
    ASSERT_TRUE(m->device);

    // Music at the half setting (-15.05 dB), an effect of 0.1 s at full volume.
    const int16_t kMusic = 8000, kEffect = 4000;
    const int kEffectFrames = 4410;
    m->SetBGMVolume(0.5f);
    m->PlayBGM(WaveOf(ConstantPcm(kRate, kMusic), 0));
    ASSERT_TRUE(recording.WaitForFrames(20000));
    const size_t beforeEffect = recording.Frames();
    m->PlaySE(WaveOf(ConstantPcm(kEffectFrames, kEffect)), 1.0f, 0.0f);
    ASSERT_TRUE(recording.WaitForFrames(beforeEffect + kEffectFrames + 10000));

    // The fade at 60 frames a second; the music then stays stopped.
    m->FadeOutBGM();
    for (int i = 0; i < 60; ++i) {
        m->OnFrame();
        std::this_thread::sleep_for(std::chrono::milliseconds(16));
    }
    EXPECT_EQ(m->bgm.GetState(), State::Stopped);
    const size_t afterFade = recording.Frames();
    ASSERT_TRUE(recording.WaitForFrames(afterFade + 10000));
    std::vector<int16_t> out = recording.Left();

    const int musicLevel = int(std::lrint(kMusic * std::pow(10.0, -1505 / 2000.0)));
    DiskAudio::EffectSpan span;
    ASSERT_NO_FATAL_FAILURE(
        DiskAudio::ExpectEffectOverMusic(out, musicLevel, kEffect, kEffectFrames, &span));
    // The effect's thread starts, is sent its sound and plays it within a few callbacks.
    EXPECT_GE(span.firstEffect + kChunkFrames, beforeEffect);
    EXPECT_LE(span.firstEffect, beforeEffect + 8 * kChunkFrames);

    // From the fade on the level only falls, in steps, to silence that stays.
    size_t fadeStart = span.effectEnd;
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
