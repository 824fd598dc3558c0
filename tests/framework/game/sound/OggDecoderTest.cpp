/*
 * Decodes Vorbis streams made from a known sweep and compares the 16-bit samples with the sweep or
 * with a plain decode of the same bytes. The fixture encodes one second once and keeps its decode
 * as the reference for the format, end, loop and rewind tests. The damage tests build longer
 * streams and spoil them, either crudely or by editing Ogg pages and signing them again, so that
 * the changed fields get past the checksum. In those tests the reads are bounded, since a looping
 * decoder need never report an end.
 */
#include "framework/game/sound/OggDecoder.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <iterator>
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
    // The length of a sets how much is compared, so b must hold at least from + a.size() samples.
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
        // Asks for 100 samples more than were encoded, so that a decoder giving too many would
        // show in the reference's size.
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
    // Vorbis is lossy, so the samples cannot match one by one. The error's root mean square must
    // stay below 5% of the signal's.
    double error = 0, signal = 0;
    for (size_t i = 0; i < source.size(); ++i) {
        error += std::pow(double(reference[i]) - source[i], 2);
        signal += std::pow(double(source[i]), 2);
    }
    EXPECT_LT(std::sqrt(error / signal), 0.05) << "decoded sound is the encoded sweep";

    OggDecoder d(MakeStream(encoded), SoundDecoder::kNoLoop);
    ASSERT_TRUE(d.IsOpen());
    WAVEFORMATEX f;
    // Fills the struct with a pattern first, so that a field GetFormat leaves alone is noticed,
    // cbSize = 0 included.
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
    // Both halves have now been delivered in full, yet the end is reported only once a read finds
    // nothing more.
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
    // Unlike the exact reads above, this one asks for more than is left, so the end is known as
    // soon as it comes back short.
    EXPECT_EQ(readSamples(d, 20000).size(), 11025u);
    EXPECT_TRUE(d.IsEnd());
}

TEST_F(OggDecoderTest, LoopPointLandsOnItsSampleInsideTheSameRead) {
    struct Case {
        uint32_t loopMs;
        size_t frame;
    };
    // The frame is loopMs * 44100 / 1000, so 250 ms is frame 11025. In the interleaved samples it
    // lies at twice that index.
    const Case cases[] = {{0, 0}, {250, 11025}, {500, 22050}};
    for (const Case& c : cases) {
        OggDecoder d(MakeStream(encoded), c.loopMs);
        const size_t total = reference.size();
        const size_t tail = 2 * 4000;
        // One read runs past the end by 4000 frames. It must come back full, with the loop's
        // samples following the last one directly, or playback would have a gap.
        std::vector<int16_t> got = readSamples(d, uint32_t(total + tail));
        ASSERT_EQ(got.size(), total + tail) << c.loopMs;
        EXPECT_FALSE(d.IsEnd());
        std::vector<int16_t> after(got.begin() + long(total), got.end());
        // A difference of one step is allowed, because decoding resumed after a seek need not
        // round exactly as the straight decode did.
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
    // After a rewind the match must be exact, with no tolerance as at a loop point.
    EXPECT_EQ(maxDifference(again, reference, 0), 0);
}

TEST_F(OggDecoderTest, StreamsThatAreNotVorbisLeaveItClosed) {
    struct Case {
        const char* name;
        Vesk::Ptr<Vesk::InStream, 1> stream;
    };
    // This stream holds good data, so only its being closed can make the decoder refuse it.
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
        // The fill pattern must survive: on a closed decoder GetFormat leaves the caller's struct
        // alone.
        EXPECT_EQ(f.nSamplesPerSec, 0xABABABABu) << c.name << ": nothing written";
        EXPECT_TRUE(readSamples(d, 1000).empty()) << c.name;
        // Nothing is checked after this call; it only has to return on a decoder that never
        // opened.
        d.Rewind();
    }
}

TEST(OggDecoderDamage, DamagedAudioEndsOrLoopsWithoutHanging) {
    // Four seconds, so that the audio spans several pages behind the headers.
    const std::vector<uint8_t> whole = EncodeVorbis(Sweep(2, 44100, 4 * 44100), 2, 44100);
    const uint32_t full = 4 * 44100 * 2;
    // Sixty percent in lies well behind the headers, so the decoder still opens and meets the
    // damage while playing.
    const size_t at = whole.size() * 6 / 10;
    std::vector<uint8_t> holed = whole;
    // XOR with a nonzero value changes each of the 300 bytes, so the page no longer matches its
    // checksum.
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
            // Set only after the constructor has read the headers; set earlier, it could disturb
            // the opening. UINT32_MAX lies beyond these streams, so those cases never fail this
            // way.
            static_cast<soundtest::MemoryInStream*>(stream.Get())->FailFrom(c.failFrom);
            // Three times the full length: a looping decoder can fill it, while one that does not
            // loop must stop before a single full length because sound is missing.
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

// Ogg's page checksum (polynomial 0x04C11DB7, most significant bit first, over the page with its
// checksum field zero), so that a hostile page passes libogg's own check.
void signPage(std::vector<uint8_t>& s, size_t at, size_t size) {
    // The checksum is computed as if its own four bytes, at offset 22, were zero, so the old value
    // has to go first. The result is stored lowest byte first.
    std::memset(&s[at + 22], 0, 4);
    uint32_t crc = 0;
    for (size_t i = at; i < at + size; ++i) {
        crc ^= uint32_t(s[i]) << 24;
        for (int bit = 0; bit < 8; ++bit)
            crc = crc & 0x80000000u ? (crc << 1) ^ 0x04C11DB7u : crc << 1;
    }
    for (int i = 0; i < 4; ++i)
        s[at + 22 + size_t(i)] = uint8_t(crc >> (8 * i));
}

struct Page {
    size_t at, size;
};

// The pages of a well-formed stream, in order.
std::vector<Page> pagesOf(const std::vector<uint8_t>& s) {
    std::vector<Page> pages;
    // A page is a 27-byte header, whose last byte counts the segments, then one length byte per
    // segment, then the data. Two segments of 255 and 10 bytes make 27 + 2 + 265 = 294. The size
    // is at least 27, so the loop always moves on.
    for (size_t at = 0; at + 27 <= s.size();) {
        const size_t segments = s[at + 26];
        size_t size = 27 + segments;
        for (size_t i = 0; i < segments; ++i)
            size += s[at + 27 + i];
        pages.push_back({at, size});
        at += size;
    }
    return pages;
}

void setGranule(std::vector<uint8_t>& s, const Page& p, uint64_t granule) {
    // The granule position is 8 bytes at offset 6, lowest byte first. The checksum covers it, so
    // the page must be signed again afterwards.
    for (int i = 0; i < 8; ++i)
        s[p.at + 6 + size_t(i)] = uint8_t(granule >> (8 * i));
    signPage(s, p.at, p.size);
}

std::vector<uint8_t> readFile(const char* path) {
    std::ifstream in(path, std::ios::binary);
    // A file that cannot be opened gives an empty vector, which the test below rejects before
    // decoding.
    return std::vector<uint8_t>(std::istreambuf_iterator<char>(in), {});
}

// Damaged and hostile streams, opened, looped or rewound and read to the end: each is refused or
// gives whole frames that start as the sound did, and none reaches a fault inside the libraries.
TEST(OggDecoderDamage, HostileStreamsFailOrPlayCleanly) {
    const std::vector<int16_t> sweep = Sweep(2, 44100, 4 * 44100);
    const std::vector<uint8_t> whole = EncodeVorbis(sweep, 2, 44100);
    const std::vector<Page> pages = pagesOf(whole);
    // With five pages the middle one is index 2, the first behind the two header pages, so the
    // edits below hit audio and not the headers.
    ASSERT_GE(pages.size(), 5u) << "two header pages and the audio's";
    const Page middle = pages[pages.size() / 2], last = pages.back();
    std::vector<uint8_t> cut(whole.begin(), whole.begin() + long(middle.at + middle.size / 2));
    // A segment of a page claims more or fewer bytes than it holds; the page still checks.
    size_t segment = middle.at + 27;
    // A length byte of 200 or less can grow by 40 without reaching 255, which would mean that the
    // packet goes on in the next segment.
    while (whole[segment] > 200)
        ++segment;
    std::vector<uint8_t> longer = whole, shorter = whole;
    longer[segment] = uint8_t(whole[segment] + 40);
    // The page now claims 40 bytes of the page after it, so the checksum has to cover those too.
    // The shorter page is signed over its reduced length for the same reason: 120 halved to 60
    // takes 60 bytes off.
    signPage(longer, middle.at, middle.size + 40);
    shorter[segment] = uint8_t(whole[segment] / 2);
    signPage(shorter, middle.at, middle.size - (whole[segment] - shorter[segment]));
    std::vector<uint8_t> endTooEarly = whole, endTooLate = whole, middleLies = whole;
    // On an audio page the granule position is the frame at which the page ends. 1000 lies far
    // before the real end and 2^40 far beyond it.
    setGranule(endTooEarly, last, 1000);
    setGranule(endTooLate, last, uint64_t(1) << 40);
    setGranule(middleLies, middle, uint64_t(1) << 40);
    struct Case {
        const char* name;
        std::vector<uint8_t> bytes;
        bool sweepFirst; // the first frames are the sweep's
    };
    const Case cases[] = {
        {"kept fuzz input", readFile(KARVELLE_OGG_REGRESS_DIR "/seek-then-read-negative-memmove"),
         false},
        {"cut inside a page", cut, true},
        {"a page longer than it says", longer, true},
        {"a page shorter than it says", shorter, true},
        {"last page ends before the sound", endTooEarly, true},
        {"last page ends long after it", endTooLate, true},
        {"a middle page jumps far ahead", middleLies, true},
    };
    OggDecoder reference(MakeStream(whole), SoundDecoder::kNoLoop);
    const std::vector<int16_t> start = readSamples(reference, 1000);
    const uint32_t kFrames = 4 * 44100, kChunk = 4096;
    for (const Case& c : cases) {
        ASSERT_FALSE(c.bytes.empty()) << c.name;
        for (uint32_t loopMs : {SoundDecoder::kNoLoop, 0u, 79u, 2500u}) {
            SCOPED_TRACE(std::string(c.name) + ", loop " + std::to_string(int(loopMs)));
            OggDecoder d(MakeStream(c.bytes), loopMs);
            // Refusing a spoiled stream is allowed. Only one that opens has to meet the checks
            // below.
            if (!d.IsOpen()) continue;
            // The rewind runs between the passes, so the second one must also start with the
            // sweep's first samples, whatever state the damage left behind.
            for (int pass = 0; pass < 2; ++pass, d.Rewind()) {
                std::vector<int16_t> got;
                std::vector<int16_t> chunk(kChunk / 2);
                // Stops after three times the sound's length, since a looping stream may never
                // reach an end.
                while (got.size() < 3 * 2 * kFrames && !d.IsEnd()) {
                    const uint32_t n = d.Read(chunk.data(), kChunk);
                    ASSERT_LE(n, kChunk);
                    ASSERT_EQ(n % 4, 0u) << "whole stereo frames";
                    // A read of nothing ends the pass, so a decoder that gives no data and reports
                    // no end cannot keep the loop running. Without a loop point the check below
                    // then demands the end.
                    if (n == 0) break;
                    got.insert(got.end(), chunk.begin(), chunk.begin() + n / 2);
                }
                EXPECT_TRUE(loopMs != SoundDecoder::kNoLoop || d.IsEnd());
                if (c.sweepFirst) {
                    ASSERT_GE(got.size(), start.size());
                    EXPECT_EQ(maxDifference(start, got, 0), 0);
                }
            }
        }
    }
}

} // namespace
