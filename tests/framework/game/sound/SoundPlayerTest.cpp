// Sound players and their play threads over the DirectSound layer, with the mixer run by hand.
#include "framework/game/sound/SoundPlayer.h"

#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <string>
#include <utility>

#include "PlayThreadTestSupport.h"
#include "SoundFixtures.h"
#include "framework/game/sound/OggDecoder.h"
#include "framework/game/sound/WaveDecoder.h"

namespace {

using namespace soundtest;
using Vesk::MakePtr;
using Vesk::Ptr;
using Vesk::Game::SoundDecoder;
using Vesk::Game::SoundPlayer;
using Vesk::Game::ToSoundPan;
using Vesk::Game::ToSoundVolume;

// Each test makes its own players and drives them by posting messages to their play threads.
// GetState is answered after the messages posted before it, so it doubles as the point where their
// effects can be checked.
class SoundPlayerTest : public ::testing::Test {
protected:
    void SetUp() override { ASSERT_TRUE(device); }

    std::unique_ptr<SoundPlayer> player(Ptr<SoundDecoder, 1> decoder, float volume = 1.0f,
                                        float pan = 0.0f) {
        return std::make_unique<SoundPlayer>(device, std::move(decoder), volume, pan);
    }

    // Declared before the device so that the hold is in place when the device is created, and is
    // lifted only after this handle is gone.
    HandMixer mixer;
    Ptr<IDirectSound8, 1> device = MakeDevice();
};

TEST(SoundConversions, VolumeAndPanInHundredthsOfADecibel) {
    // The expected values follow 5000 * log10(volume), cut toward zero and limited to -10000..0:
    // 0.9 gives -228.8 and so -228, while 0.001 would give -15000 and becomes -10000. Zero,
    // negative and NaN input all mean silence.
    const std::pair<float, int32_t> volumes[] = {
        {0.0f, -10000},
        {-0.5f, -10000},
        {1.0f, 0},
        {2.0f, 0},
        {0.5f, -1505},
        {0.1f, -5000},
        {0.9f, -228},
        {0.25f, -3010},
        // Quieter than DirectSound's floor is silence, not a refused volume.
        {0.001f, -10000},
        {NAN, -10000},
    };
    for (auto [in, want] : volumes)
        EXPECT_EQ(ToSoundVolume(in), want) << "volume " << in;
    // Pan is linear, 10000 times the input, limited to 10000 either way; NaN falls back to the
    // centre.
    const std::pair<float, int32_t> pans[] = {
        {0.0f, 0},     {-0.5f, -5000},  {2.0f, 10000}, {-3.0f, -10000},
        {1.0f, 10000}, {-1.0f, -10000}, {0.25f, 2500}, {NAN, 0},
    };
    for (auto [in, want] : pans)
        EXPECT_EQ(ToSoundPan(in), want) << "pan " << in;
}

// The mixer copies 44.1 kHz stereo at volume 0 exactly, so output frames are the data's frames.
TEST_F(SoundPlayerTest, AnEffectPlaysOnceThenStopsAfterItsLastHalf) {
    struct Case {
        const char* name;
        int frames;
        int chunksToStop; // the chunk whose end first passes the stop notification
    };
    // Stops at the notification 16 frames into the half after the one holding the last data.
    const Case cases[] = {
        {"shorter than a half", 8820, 44},
        {"exactly one buffer", 44100, 44},
        {"longer than the buffer", 57330, 65},
    };
    // A half is 22050 frames. The first two cases stop at frame 44100 + 16 = 44116, inside chunk
    // 44 (44032 to 45056); the third stops at 66150 + 16 = 66166, inside chunk 65 (65536 to
    // 66560).
    for (const Case& c : cases) {
        auto p = player(WaveOf(ConstantPcm(c.frames, 1000)));
        PlayThread& t = p->playThread;
        // Answered after the decoder message posted before it.
        EXPECT_EQ(t.GetState(), State::Stopped) << c.name;
        t.playMessage.Post();
        EXPECT_EQ(t.GetState(), State::Playing) << c.name;
        // Ends one chunk short of the stop, so that the state is seen on both sides of it: still
        // playing here, stopped after the next chunk.
        std::vector<int16_t> out = Left(mixer.Pump(c.chunksToStop - 1, {&t}));
        EXPECT_EQ(t.GetState(), State::Playing) << c.name;
        std::vector<int16_t> last = Left(mixer.Pump(1, {&t}));
        out.insert(out.end(), last.begin(), last.end());
        EXPECT_EQ(t.GetState(), State::Stopped) << c.name;
        // Three chunks beyond the stop show that the output stays silent and no old data is
        // repeated.
        std::vector<int16_t> after = Left(mixer.Pump(3, {&t}));
        out.insert(out.end(), after.begin(), after.end());
        for (size_t i = 0; i < out.size(); ++i) {
            int16_t want = int(i) < c.frames ? 1000 : 0;
            if (out[i] != want) {
                ADD_FAILURE() << c.name << ": frame " << i << " is " << out[i];
                // One report per case is enough; a shifted sound would otherwise fail on thousands
                // of frames.
                break;
            }
        }
    }
}

TEST_F(SoundPlayerTest, EightBitSilenceAfterTheDataIsSilent) {
    std::vector<uint8_t> data(2205, 0xC0); // 0.1 s of mono 8-bit at 22.05 kHz
    WaveLayout layout;
    layout.channels = 1;
    layout.rate = 22050;
    layout.bits = 8;
    auto p = player(MakePtr<Vesk::Game::WaveDecoder, 1>(MakeStream(MakeWave(layout, data)),
                                                        SoundDecoder::kNoLoop));
    p->playThread.playMessage.Post();
    std::vector<int16_t> out = Left(mixer.Pump(20, {&p->playThread}));
    // 8-bit samples are unsigned around 0x80, so 0xC0 becomes 64 * 256 = 16384. Padding with zero
    // bytes instead of 0x80 would be heard as -32768.
    EXPECT_EQ(out[100], (0xC0 - 0x80) * 256);
    // 2205 frames at 22050 Hz last 4410 output frames; starting at 4500 leaves a margin for the
    // rate conversion at the end of the data.
    for (size_t i = 4500; i < out.size(); ++i)
        ASSERT_EQ(out[i], 0) << "frame " << i;
}

TEST_F(SoundPlayerTest, ALoopingOggIsRefilledWithoutAGapAcrossManyHalves) {
    // 1.3 seconds is 57330 frames, longer than the buffer and no multiple of a half, so the loop
    // point does not line up with the refills.
    const std::vector<uint8_t> ogg = EncodeVorbis(Sweep(2, kRate, kRate * 13 / 10), 2, kRate);
    const uint32_t kLoopMs = 250;
    const int kChunks = 216; // five seconds: ten halves
    Vesk::Game::OggDecoder reference(MakeStream(ogg), kLoopMs);
    std::vector<int16_t> expected(size_t(kChunks) * kChunkFrames * 2);
    // The reference decodes everything in a single read, while the play thread reads piece by
    // piece; both must give the same samples. The count is in bytes, two per sample: 216 * 1024 *
    // 2 * 2 = 884736.
    ASSERT_EQ(reference.Read(expected.data(), uint32_t(expected.size() * 2)), expected.size() * 2);

    auto p = player(MakePtr<Vesk::Game::OggDecoder, 1>(MakeStream(ogg), kLoopMs));
    p->playThread.playMessage.Post();
    std::vector<int16_t> out = mixer.Pump(kChunks, {&p->playThread});
    EXPECT_EQ(p->playThread.GetState(), State::Playing);
    // Must hold before the loop below, which indexes both vectors by the size of out.
    ASSERT_EQ(out.size(), expected.size());
    for (size_t i = 0; i < out.size(); ++i)
        if (out[i] != expected[i]) {
            ADD_FAILURE() << "sample " << i << " of frame " << i / 2 << ": " << out[i]
                          << " instead of " << expected[i];
            break;
        }
}

TEST_F(SoundPlayerTest, PauseKeepsThePositionAndStopRestartsFromTheBeginning) {
    // The ramp wraps at 32768, but this test stays below frame 11264, so each sample value names
    // one position.
    auto p = player(WaveOf(RampPcm(2 * kRate)));
    PlayThread& t = p->playThread;
    t.playMessage.Post();
    std::vector<int16_t> out = Left(mixer.Pump(10, {&t}));
    EXPECT_EQ(out.back(), 10 * kChunkFrames - 1);

    t.pauseMessage.Post();
    EXPECT_EQ(t.GetState(), State::Paused);
    // Three chunks go by in the pause; if the position moved on with them, the next sample would
    // be 13312 instead of 10240.
    out = Left(mixer.Pump(3, {&t}));
    EXPECT_EQ(out.front(), 0);
    EXPECT_EQ(out.back(), 0);
    t.playMessage.Post();
    out = Left(mixer.Pump(1, {&t}));
    EXPECT_EQ(out.front(), 10 * kChunkFrames) << "resumes where it paused";

    // Stopping from frame 11264 makes a rewind visible: without one, the next play would go on
    // from there.
    t.stopMessage.Post();
    EXPECT_EQ(t.GetState(), State::Stopped);
    t.playMessage.Post();
    out = Left(mixer.Pump(1, {&t}));
    EXPECT_EQ(out.front(), 0) << "restarts at the first frame";
    EXPECT_EQ(out.back(), kChunkFrames - 1);
}

TEST_F(SoundPlayerTest, VolumeAndPanMessagesReachTheBuffer) {
    auto p = player(WaveOf(ConstantPcm(kRate, 10000)), 0.5f);
    PlayThread& t = p->playThread;
    t.playMessage.Post();
    std::vector<int16_t> out = mixer.Pump(1, {&t});
    EXPECT_EQ(t.GetVolume(), -1505);
    // Hundredths of a decibel turn into an amplitude factor by 10^(v / 2000): -1505 gives about
    // 0.1768, so 10000 becomes about 1768, with 1 allowed for rounding.
    EXPECT_NEAR(out[0], 10000 * std::pow(10.0, -1505 / 2000.0), 1);

    t.volumeMessage.Post(1.0f);
    t.panMessage.Post(1.0f);
    // Pump lets the thread run its posted messages before the first chunk, so both changes already
    // apply to sample 0.
    out = mixer.Pump(1, {&t});
    EXPECT_EQ(t.GetVolume(), 0);
    EXPECT_EQ(t.GetPan(), 10000);
    EXPECT_EQ(out[0], 0) << "full right silences the left";
    // The right channel is at full level, which also shows that the volume went from 0.5 to 1.
    EXPECT_EQ(out[1], 10000);
}

TEST_F(SoundPlayerTest, SoundsThatGiveNoUsableBufferStayAtStateZero) {
    WaveLayout zeroRate;
    zeroRate.rate = 0;
    // Four bytes a second: a buffer too small for the two notification positions.
    WaveLayout tinyRate;
    tinyRate.channels = 1;
    tinyRate.rate = 4;
    tinyRate.bits = 8;
    // Closed before a decoder is built on it, so not even the header can be read.
    auto closed = MakeStream(MakeWave({}, Pattern(400)));
    closed->Close();
    std::vector<uint8_t> truncatedOgg = EncodeVorbis(Sweep(1, kRate, 4410), 1, kRate);
    // 40 bytes end inside the first Ogg page, so the stream's first header is never complete.
    truncatedOgg.resize(40);
    struct Case {
        const char* name;
        Ptr<SoundDecoder, 1> decoder;
    };
    const Case cases[] = {
        {"closed stream", MakePtr<Vesk::Game::WaveDecoder, 1>(closed, SoundDecoder::kNoLoop)},
        {"wave at 0 Hz", MakePtr<Vesk::Game::WaveDecoder, 1>(
                             MakeStream(MakeWave(zeroRate, Pattern(400))), SoundDecoder::kNoLoop)},
        {"wave at 4 Hz", MakePtr<Vesk::Game::WaveDecoder, 1>(
                             MakeStream(MakeWave(tinyRate, Pattern(400))), SoundDecoder::kNoLoop)},
        {"wave header cut short",
         MakePtr<Vesk::Game::WaveDecoder, 1>(MakeStream(std::vector<uint8_t>(30, 1)),
                                             SoundDecoder::kNoLoop)},
        {"not vorbis", MakePtr<Vesk::Game::OggDecoder, 1>(MakeStream(Pattern(5000)), 0)},
        {"ogg cut short", MakePtr<Vesk::Game::OggDecoder, 1>(MakeStream(truncatedOgg), 0)},
        {"empty handle", Ptr<SoundDecoder, 1>()},
    };
    for (const Case& c : cases) {
        auto p = player(c.decoder);
        PlayThread& t = p->playThread;
        // Commands sent to a thread without a buffer must have no effect, and in particular must
        // not change the reported state.
        t.playMessage.Post();
        t.stopMessage.Post();
        t.playMessage.Post();
        EXPECT_EQ(t.GetState(), State::NoBuffer) << c.name;
        // Also shows that Pump returns when a thread has no buffer to be notified about.
        std::vector<int16_t> out = mixer.Pump(2, {&t});
        EXPECT_EQ(t.GetState(), State::NoBuffer) << c.name;
        EXPECT_EQ(out[0], 0) << c.name;
    }
    // The reverse of the cases above: the sound is good, but there is no device to create a buffer
    // on.
    SoundPlayer noDevice(Ptr<IDirectSound8, 1>(), WaveOf(ConstantPcm(100, 1)), 1.0f, 0.0f);
    noDevice.playThread.playMessage.Post();
    EXPECT_EQ(noDevice.playThread.GetState(), State::NoBuffer) << "no device";
}

TEST_F(SoundPlayerTest, ANewDecoderReplacesTheBufferAndStartsStopped) {
    auto p = player(WaveOf(ConstantPcm(kRate, 1000), 0));
    PlayThread& t = p->playThread;
    t.playMessage.Post();
    mixer.Pump(3, {&t});
    // Swapped in while the looping sound is playing, so the old buffer has to be silenced as well
    // as replaced.
    t.SetDecoder(WaveOf(RampPcm(kRate)));
    EXPECT_EQ(t.GetState(), State::Stopped);
    // Mixed before any play message: the old constant 1000 would show here at once, and a new
    // buffer that started by itself would end on 1023.
    std::vector<int16_t> out = Left(mixer.Pump(1, {&t}));
    EXPECT_EQ(out.front(), 0) << "the old buffer no longer sounds";
    EXPECT_EQ(out.back(), 0);
    t.playMessage.Post();
    out = Left(mixer.Pump(1, {&t}));
    EXPECT_EQ(out.back(), kChunkFrames - 1);
}

TEST_F(SoundPlayerTest, PlayersDroppedWhilePlayingAreJoined) {
    const int baseline = CountThreads();
    // Standard error is captured until the players are destroyed, because the check below looks
    // for a message printed in that time.
    testing::internal::CaptureStderr();
    {
        std::vector<std::unique_ptr<SoundPlayer>> players;
        // Plain pointers into the players, valid only inside this block.
        std::vector<PlayThread*> threads;
        for (int i = 0; i < 5; ++i) {
            // The sounds loop, so none of them can finish by itself and every thread is still
            // playing when its player is destroyed.
            players.push_back(player(WaveOf(ConstantPcm(kRate, 100), 0)));
            players.back()->playThread.playMessage.Post();
            threads.push_back(&players.back()->playThread);
        }
        mixer.Pump(3, threads);
        EXPECT_EQ(CountThreads(), baseline + 5);
        for (PlayThread* t : threads)
            EXPECT_EQ(t->GetState(), State::Playing);
    }
    // Ends the capture before the checks, and after the block has destroyed all five players.
    std::string log = testing::internal::GetCapturedStderr();
    EXPECT_EQ(log.find("still running"), std::string::npos) << log;
    EXPECT_EQ(WaitForThreadCount(baseline), baseline);
}

} // namespace
