// The sound manager: music commands and the fade, the effect limit and the reaping of finished
// effects, with the mixer run by hand.
#include "framework/game/sound/SoundManager.h"

#include <gtest/gtest.h>

#include <memory>

#include "PlayThreadTestSupport.h"
#include "SoundFixtures.h"

namespace {

using namespace soundtest;
using Vesk::Ptr;
using Vesk::Game::SoundDecoder;
using Vesk::Game::SoundManager;
using Vesk::Game::ToSoundVolume;

// SoundManager is a single instance shared by all these tests, so SetUp has to undo whatever the
// previous test left: effects, music, a fade, volumes and the reaping count.
class SoundManagerTest : public ::testing::Test {
protected:
    void SetUp() override {
        m = SoundManager::GetInstance();
        ASSERT_TRUE(m->device);
        m->effects.clear();
        // Stopping comes before the volume is set, because a volume set during a leftover fade
        // would not apply until the fade ended.
        m->StopBGM();
        m->SetBGMVolume(1.0f);
        m->SetSEVolume(1.0f);
        m->reapCounter = 0;
        // Counted once the effects are cleared, so tests can expect baseline plus one thread per
        // effect.
        baseline = CountThreads();
    }

    std::vector<int16_t> pump(int chunks) {
        // Gathered anew on each call, since effects come and go between calls and the pointers are
        // good only while their players live.
        std::vector<PlayThread*> threads = {&m->bgm};
        for (auto& player : m->effects)
            threads.push_back(&player->playThread);
        return mixer.Pump(chunks, threads);
    }
    State bgmState() { return m->bgm.GetState(); }
    // The music's volume once every message posted so far has run.
    int32_t bgmVolume() {
        m->bgm.GetState();
        return m->bgm.GetVolume();
    }
    void frames(int n) {
        for (int i = 0; i < n; ++i)
            m->OnFrame();
    }

    HandMixer mixer; // made first: the device opens held
    SoundManager* m = nullptr;
    int baseline = 0;
};

TEST_F(SoundManagerTest, TheEleventhEffectCutsOffTheOldest) {
    // Effect i plays the constant 2^i forever, so the mix tells which ones sound.
    for (int i = 0; i < 10; ++i)
        m->PlaySE(WaveOf(ConstantPcm(kRate, int16_t(1 << i)), 0), 1.0f, 0.0f);
    // The ten constants 1, 2, 4 up to 512 add up to 1023, so a missing or doubled effect would
    // change the sum.
    ASSERT_EQ(m->effects.size(), 10u);
    EXPECT_EQ(Left(pump(1))[0], 1023);
    // Kept to check identity: once the oldest effect is dropped, this player must be at the front.
    Vesk::Game::SoundPlayer* second = (++m->effects.begin())->Get();

    m->PlaySE(WaveOf(ConstantPcm(kRate, 1 << 10), 0), 1.0f, 0.0f);
    EXPECT_EQ(m->effects.size(), 10u);
    EXPECT_EQ(m->effects.front().Get(), second);
    // All eleven constants would give 2047; without the first effect's 1 the mix is 2046.
    EXPECT_EQ(Left(pump(1))[0], 2047 - 1) << "the first effect is cut off, the new one sounds";
    EXPECT_EQ(WaitForThreadCount(baseline + 10), baseline + 10);
}

TEST_F(SoundManagerTest, EffectVolumeIsTheEffectSettingTimesTheCallersVolume) {
    m->SetSEVolume(0.5f);
    m->PlaySE(WaveOf(ConstantPcm(kRate, 100), 0), 0.9f, 0.0f);
    // Raised after the effect was started, so the expected 0.5 * 0.9 = 0.45 shows that the setting
    // was applied when PlaySE was called.
    m->SetSEVolume(1.0f);
    PlayThread& t = m->effects.back()->playThread;
    EXPECT_EQ(t.GetState(), State::Playing);
    EXPECT_EQ(t.GetVolume(), ToSoundVolume(0.5f * 0.9f)) << "sounding effects keep their volume";
}

TEST_F(SoundManagerTest, FinishedEffectsAreEndedOnTheSixtiethFrame) {
    m->PlaySE(WaveOf(ConstantPcm(4410, 100)), 1.0f, 0.0f);
    m->PlaySE(Ptr<SoundDecoder, 1>(), 1.0f, 0.0f); // never gets a buffer
    m->PlaySE(WaveOf(ConstantPcm(kRate, 100), 0), 1.0f, 0.0f);
    // 44 chunks are 45056 frames, over a second, although the effect lasts 0.1 s: playback stops
    // at a buffer notification, not at the last data frame.
    pump(44); // past the short effect's stop
    // The effect has stopped but is still in the list, which is what the reaping has to find.
    EXPECT_EQ(m->effects.front()->playThread.GetState(), State::Stopped);
    frames(59);
    EXPECT_EQ(m->effects.size(), 3u) << "not before the sixtieth frame";
    frames(1);
    // The stopped effect and the one without a buffer are both gone; the looping one stays.
    ASSERT_EQ(m->effects.size(), 1u);
    EXPECT_EQ(m->effects.front()->playThread.GetState(), State::Playing);
    EXPECT_EQ(WaitForThreadCount(baseline + 1), baseline + 1);
}

TEST_F(SoundManagerTest, AFadeTakesSixtyFramesThenStopsAndRestoresTheVolume) {
    m->SetBGMVolume(0.5f);
    m->PlayBGM(WaveOf(ConstantPcm(kRate, 1000), 0));
    m->FadeOutBGM();
    EXPECT_EQ(m->fadeFrames, 60);
    for (int k = 1; k < 60; ++k) {
        frames(1);
        // At frame 30 the factor is 30 * 0.5 / 60 = 0.25, or -3010. The comparison is exact, so a
        // different order of these float operations could be off by one.
        ASSERT_EQ(bgmVolume(), ToSoundVolume(float(60 - k) * 0.5f * (1.0f / 60))) << "frame " << k;
        ASSERT_EQ(bgmState(), State::Playing) << "frame " << k;
    }
    frames(1);
    EXPECT_EQ(m->fadeFrames, 0);
    EXPECT_EQ(bgmState(), State::Stopped);
    // The volume is back at the setting, so the next music does not start silent.
    EXPECT_EQ(bgmVolume(), ToSoundVolume(0.5f));
    EXPECT_EQ(pump(1)[0], 0);
}

TEST_F(SoundManagerTest, AMusicVolumeSetDuringAFadeWaitsForItsEnd) {
    m->PlayBGM(WaveOf(ConstantPcm(kRate, 1000), 0));
    m->FadeOutBGM();
    frames(30);
    // Half of the fade from full volume has passed, so this is the level for 0.5, and the new
    // setting must not move it.
    const int32_t fading = bgmVolume();
    m->SetBGMVolume(0.25f);
    EXPECT_EQ(bgmVolume(), fading);
    frames(30);
    EXPECT_EQ(bgmState(), State::Stopped);
    EXPECT_EQ(bgmVolume(), ToSoundVolume(0.25f));
}

TEST_F(SoundManagerTest, NewMusicDuringAFadeCancelsItAndPlaysFromItsStart) {
    m->PlayBGM(WaveOf(ConstantPcm(kRate, 1000), 0));
    pump(2);
    m->FadeOutBGM();
    frames(10);
    // The old music is a constant 1000 and the new a ramp from 0, so a first sample of 0 shows
    // both that the old one is gone and that the new one starts at its first frame.
    m->PlayBGM(WaveOf(RampPcm(kRate), 0));
    EXPECT_EQ(m->fadeFrames, 0);
    EXPECT_EQ(bgmState(), State::Playing);
    EXPECT_EQ(bgmVolume(), 0);
    std::vector<int16_t> out = Left(pump(1));
    EXPECT_EQ(out.front(), 0);
    EXPECT_EQ(out.back(), kChunkFrames - 1);
}

TEST_F(SoundManagerTest, EmptyPlayBGMResumesOnlyPausedMusic) {
    m->PlayBGM(WaveOf(RampPcm(kRate), 0));
    // Four chunks put the next frame at 4096, still below the ramp's wrap, so the sample value
    // gives the position.
    pump(4);
    m->PauseBGM();
    EXPECT_EQ(bgmState(), State::Paused);
    // Paused music mixes as silence, and these two chunks must not move its position on.
    EXPECT_EQ(pump(2)[0], 0);
    m->PlayBGM({});
    EXPECT_EQ(bgmState(), State::Playing);
    EXPECT_EQ(Left(pump(1)).front(), 4 * kChunkFrames) << "resumes where it paused";
    m->PlayBGM({});
    EXPECT_EQ(Left(pump(1)).front(), 5 * kChunkFrames) << "playing music goes on";

    m->FadeOutBGM();
    frames(3);
    m->PlayBGM({});
    EXPECT_EQ(m->fadeFrames, 0);
    EXPECT_EQ(bgmState(), State::Stopped) << "a fade is cancelled with a stop";
    EXPECT_EQ(bgmVolume(), 0);
}

TEST_F(SoundManagerTest, PauseDuringAFadeCancelsItWithAStop) {
    m->PlayBGM(WaveOf(RampPcm(kRate), 0));
    m->FadeOutBGM();
    frames(3);
    // A fade and a pause cannot be kept together: the result is Stopped, a state from which an
    // empty PlayBGM does not resume.
    m->PauseBGM();
    EXPECT_EQ(m->fadeFrames, 0);
    EXPECT_EQ(bgmState(), State::Stopped);
    EXPECT_EQ(bgmVolume(), 0);
}

TEST_F(SoundManagerTest, StopBGMCancelsAFadeRestoresTheVolumeAndStops) {
    m->SetBGMVolume(0.5f);
    m->PlayBGM(WaveOf(ConstantPcm(kRate, 1000), 0));
    m->FadeOutBGM();
    frames(5);
    m->StopBGM();
    EXPECT_EQ(m->fadeFrames, 0);
    EXPECT_EQ(bgmState(), State::Stopped);
    EXPECT_EQ(bgmVolume(), ToSoundVolume(0.5f));
    // Enough frames to run a whole fade, so one that was still active would have changed the
    // volume or stopped again.
    frames(60);
    EXPECT_EQ(bgmVolume(), ToSoundVolume(0.5f)) << "no fade goes on";
    m->PlayBGM({});
    EXPECT_EQ(bgmState(), State::Stopped) << "stopped music is not resumed";

    m->PlayBGM(WaveOf(ConstantPcm(kRate, 1000), 0));
    // Stop is sent right behind play, with no mixing in between; the later command must win.
    m->StopBGM();
    EXPECT_EQ(bgmState(), State::Stopped);
}

} // namespace
