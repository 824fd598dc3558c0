#include "framework/game/sound/OggDecoder.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <cstring>
#include <vector>

#include "SoundFixtures.h"

namespace {

using soundtest::EncodeVorbis;
using soundtest::MakeStream;
using soundtest::Sweep;
using Vesk::Game::OggDecoder;
using Vesk::Game::SoundDecoder;

std::vector<int16_t> readSamples(SoundDecoder& d, uint32_t samples) {
    std::vector<int16_t> out(samples);
    out.resize(d.Read(out.data(), samples * 2) / 2);
    return out;
}

// Largest difference between a and b[from..].
int maxDifference(const std::vector<int16_t>& a, const std::vector<int16_t>& b, size_t from) {
    int worst = 0;
    for (size_t i = 0; i < a.size(); ++i)
        worst = std::max(worst, std::abs(a[i] - b[from + i]));
    return worst;
}

// One second of 44.1 kHz stereo sweep, encoded once, and its plain decode as the reference.
class OggDecoderTest : public ::testing::Test {
protected:
    static void SetUpTestSuite() {
        source = Sweep(2, 44100, 44100);
        encoded = EncodeVorbis(source, 2, 44100);
        OggDecoder d(MakeStream(encoded), SoundDecoder::kNoLoop);
        reference = readSamples(d, 44100 * 2 + 100);
    }
    static std::vector<int16_t> source;
    static std::vector<uint8_t> encoded;
    static std::vector<int16_t> reference;
};
std::vector<int16_t> OggDecoderTest::source;
std::vector<uint8_t> OggDecoderTest::encoded;
std::vector<int16_t> OggDecoderTest::reference;

TEST_F(OggDecoderTest, DecodesTheEncodedSamples) {
    ASSERT_EQ(reference.size(), source.size()) << "every frame, no more";
    double error = 0, signal = 0;
    for (size_t i = 0; i < source.size(); ++i) {
        error += std::pow(double(reference[i]) - source[i], 2);
        signal += std::pow(double(source[i]), 2);
    }
    EXPECT_LT(std::sqrt(error / signal), 0.05) << "decoded sound is the encoded sweep";

    OggDecoder d(MakeStream(encoded), SoundDecoder::kNoLoop);
    ASSERT_TRUE(d.IsOpen());
    WAVEFORMATEX f;
    std::memset(&f, 0xAB, sizeof f);
    d.GetFormat(&f);
    EXPECT_EQ(f.wFormatTag, WAVE_FORMAT_PCM);
    EXPECT_EQ(f.nChannels, 2);
    EXPECT_EQ(f.nSamplesPerSec, 44100u);
    EXPECT_EQ(f.wBitsPerSample, 16);
    EXPECT_EQ(f.nBlockAlign, 4);
    EXPECT_EQ(f.nAvgBytesPerSec, 176400u);
    EXPECT_EQ(f.cbSize, 0);

    // Half a second at a time, as a play thread refills; the end comes inside the third read.
    EXPECT_EQ(readSamples(d, 44100).size(), 44100u);
    EXPECT_EQ(readSamples(d, 44100).size(), 44100u);
    EXPECT_FALSE(d.IsEnd());
    EXPECT_TRUE(readSamples(d, 44100).empty());
    EXPECT_TRUE(d.IsEnd());
}

TEST_F(OggDecoderTest, MonoAtAnotherRate) {
    std::vector<int16_t> mono = Sweep(1, 22050, 11025);
    OggDecoder d(MakeStream(EncodeVorbis(mono, 1, 22050)), SoundDecoder::kNoLoop);
    WAVEFORMATEX f = {};
    d.GetFormat(&f);
    EXPECT_EQ(f.nChannels, 1);
    EXPECT_EQ(f.nSamplesPerSec, 22050u);
    EXPECT_EQ(f.nBlockAlign, 2);
    EXPECT_EQ(f.nAvgBytesPerSec, 44100u);
    EXPECT_EQ(readSamples(d, 20000).size(), 11025u);
    EXPECT_TRUE(d.IsEnd());
}

TEST_F(OggDecoderTest, LoopPointLandsOnItsSampleInsideTheSameRead) {
    struct Case {
        uint32_t loopMs;
        size_t frame;
    };
    const Case cases[] = {{0, 0}, {250, 11025}, {500, 22050}};
    for (const Case& c : cases) {
        OggDecoder d(MakeStream(encoded), c.loopMs);
        const size_t total = reference.size();
        const size_t tail = 2 * 4000;
        std::vector<int16_t> got = readSamples(d, uint32_t(total + tail));
        ASSERT_EQ(got.size(), total + tail) << c.loopMs;
        EXPECT_FALSE(d.IsEnd());
        std::vector<int16_t> after(got.begin() + long(total), got.end());
        EXPECT_LE(maxDifference(after, reference, 2 * c.frame), 1) << c.loopMs << " ms";
        // A few frames off would not match: the sweep makes every position distinct.
        EXPECT_GT(maxDifference(after, reference, 2 * (c.frame + 3)), 100) << c.loopMs << " ms";
    }
}

TEST_F(OggDecoderTest, RewindClearsTheEndAndRestartsAtTheFirstSample) {
    OggDecoder d(MakeStream(encoded), SoundDecoder::kNoLoop);
    readSamples(d, uint32_t(reference.size() + 10));
    ASSERT_TRUE(d.IsEnd());
    d.Rewind();
    EXPECT_FALSE(d.IsEnd());
    std::vector<int16_t> again = readSamples(d, 3000);
    EXPECT_EQ(maxDifference(again, reference, 0), 0);
}

TEST_F(OggDecoderTest, StreamsThatAreNotVorbisLeaveItClosed) {
    struct Case {
        const char* name;
        Vesk::Ptr<Vesk::InStream, 1> stream;
    };
    Vesk::Ptr<Vesk::InStream, 1> closed = MakeStream(encoded);
    closed->Close();
    std::vector<uint8_t> noise(20000);
    for (size_t i = 0; i < noise.size(); ++i)
        noise[i] = uint8_t(std::rand());
    const Case cases[] = {
        {"missing", Vesk::Ptr<Vesk::InStream, 1>()},
        {"closed", closed},
        {"empty", MakeStream({})},
        {"noise", MakeStream(noise)},
        {"cut inside the headers", MakeStream({encoded.begin(), encoded.begin() + 100})},
    };
    for (const Case& c : cases) {
        OggDecoder d(c.stream, 0);
        EXPECT_FALSE(d.IsOpen()) << c.name;
        WAVEFORMATEX f;
        std::memset(&f, 0xAB, sizeof f);
        d.GetFormat(&f);
        EXPECT_EQ(f.nSamplesPerSec, 0xABABABABu) << c.name << ": nothing written";
        EXPECT_TRUE(readSamples(d, 1000).empty()) << c.name;
        d.Rewind();
    }
}

TEST(OggDecoderDamage, DamagedAudioEndsOrLoopsWithoutHanging) {
    // Four seconds, so that the audio spans several pages behind the headers.
    const std::vector<uint8_t> whole = EncodeVorbis(Sweep(2, 44100, 4 * 44100), 2, 44100);
    const uint32_t full = 4 * 44100 * 2;
    const size_t at = whole.size() * 6 / 10;
    std::vector<uint8_t> holed = whole;
    for (size_t i = at; i < at + 300; ++i)
        holed[i] ^= 0x5A;
    struct Case {
        const char* name;
        std::vector<uint8_t> bytes;
        uint32_t failFrom; // after opening
    };
    const Case cases[] = {
        {"cut short", {whole.begin(), whole.begin() + long(at)}, UINT32_MAX},
        {"damaged page", holed, UINT32_MAX},
        {"stream fails midway", whole, uint32_t(at)},
    };
    for (const Case& c : cases) {
        for (uint32_t loopMs : {SoundDecoder::kNoLoop, 0u}) {
            Vesk::Ptr<Vesk::InStream, 1> stream = MakeStream(c.bytes);
            OggDecoder d(stream, loopMs);
            ASSERT_TRUE(d.IsOpen()) << c.name;
            static_cast<soundtest::MemoryInStream*>(stream.Get())->FailFrom(c.failFrom);
            std::vector<int16_t> got = readSamples(d, 3 * full);
            if (loopMs == SoundDecoder::kNoLoop) {
                EXPECT_GT(got.size(), full / 4) << c.name;
                EXPECT_LT(got.size(), full) << c.name;
                EXPECT_TRUE(d.IsEnd()) << c.name;
            } else {
                // The readable part repeats, or, where nothing more can be read, the data ends.
                EXPECT_TRUE(got.size() == 3 * full || d.IsEnd()) << c.name;
            }
        }
    }
}

} // namespace
