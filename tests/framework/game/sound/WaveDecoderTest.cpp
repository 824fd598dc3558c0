/*
 * Checks a decoder that pulls PCM samples out of a wave file held in a stream: the format it
 * reports, where the samples start and stop, looping, and damaged or missing input. Each test
 * wraps a file image built by MakeWave around a Pattern payload with MakeStream, then compares
 * what Read delivers, or how much, with that payload. The header is read lazily, by whichever of
 * GetFormat and Read comes first, so the order of calls matters when IsOpen is judged. A loop time
 * in milliseconds, or kNoLoop, decides what happens at the end of the samples.
 */
#include "framework/game/sound/WaveDecoder.h"

#include <gtest/gtest.h>

#include <cstring>
#include <vector>

#include "SoundFixtures.h"

namespace {

using soundtest::MakeStream;
using soundtest::MakeWave;
using soundtest::Pattern;
using soundtest::WaveLayout;
using Vesk::Game::SoundDecoder;
using Vesk::Game::WaveDecoder;

// The buffer is cut to the count Read returns, so comparing the vector with a slice checks the
// length as well as the bytes, and a read at the end gives an empty vector.
std::vector<uint8_t> readBytes(SoundDecoder& d, uint32_t n) {
    std::vector<uint8_t> out(n);
    out.resize(d.Read(out.data(), n));
    return out;
}

// There is no bounds check: from + n must not exceed v.size(), or the iterators run past the end.
std::vector<uint8_t> slice(const std::vector<uint8_t>& v, size_t from, size_t n) {
    return std::vector<uint8_t>(v.begin() + from, v.begin() + from + n);
}

TEST(WaveDecoder, ReadsTheFormatAndEndsExactlyAtTheDataEnd) {
    const std::vector<uint8_t> data = Pattern(1000);
    WaveDecoder d(MakeStream(MakeWave({}, data)), SoundDecoder::kNoLoop);
    ASSERT_TRUE(d.IsOpen());
    WAVEFORMATEX f;
    // The fill keeps a field that GetFormat forgets from passing by luck, above all cbSize, which
    // is expected to be 0.
    std::memset(&f, 0xAB, sizeof f);
    d.GetFormat(&f);
    EXPECT_EQ(f.wFormatTag, WAVE_FORMAT_PCM);
    EXPECT_EQ(f.nChannels, 2);
    EXPECT_EQ(f.nSamplesPerSec, 44100u);
    // 2 channels of 2 bytes make a 4-byte block, and 44100 blocks a second make 176400 bytes.
    EXPECT_EQ(f.nAvgBytesPerSec, 176400u);
    EXPECT_EQ(f.nBlockAlign, 4);
    EXPECT_EQ(f.wBitsPerSample, 16);
    EXPECT_EQ(f.cbSize, 0);

    EXPECT_EQ(readBytes(d, 600), slice(data, 0, 600));
    EXPECT_FALSE(d.IsEnd());
    // Asking for exactly what remains reaches the end in the same call.
    EXPECT_EQ(readBytes(d, 400), slice(data, 600, 400));
    EXPECT_TRUE(d.IsEnd());
    EXPECT_TRUE(readBytes(d, 10).empty());

    d.Rewind();
    EXPECT_FALSE(d.IsEnd());
    // Asking for twice the payload gives just its 1000 bytes, which shows both that Rewind went
    // back to the first sample and that a read without a loop comes up short.
    EXPECT_EQ(readBytes(d, 2000), data);
}

TEST(WaveDecoder, FindsTheSamplesBehindEachHeaderLayout) {
    struct Case {
        const char* name;
        WaveLayout layout;
        // Offset of the first sample in the built file. The plain header takes 12 + 24 + 8 = 44
        // bytes; 2 extra format bytes make 46, and a 12-byte fact chunk on top of those makes 58.
        size_t dataStart;
    };
    WaveLayout fact;
    fact.fmtExtra = 2;
    fact.fact = true;
    WaveLayout extra;
    extra.fmtExtra = 2;
    WaveLayout mono8;
    mono8.channels = 1;
    mono8.bits = 8;
    mono8.rate = 11025;
    const Case cases[] = {
        {"canonical", {}, 44},
        {"fact chunk", fact, 58},
        {"longer format", extra, 46},
        {"8-bit mono", mono8, 44},
    };
    const std::vector<uint8_t> data = Pattern(300);
    for (const Case& c : cases) {
        std::vector<uint8_t> file = MakeWave(c.layout, data);
        // Checks the fixture before the decoder: if the payload were not at the stated offset, a
        // failure below would say nothing about WaveDecoder.
        ASSERT_EQ(slice(file, c.dataStart, data.size()), data) << c.name;
        // The header is read on the first Read when nobody asked for the format.
        WaveDecoder d(MakeStream(file), SoundDecoder::kNoLoop);
        EXPECT_EQ(readBytes(d, 4000), data) << c.name;
        EXPECT_TRUE(d.IsEnd()) << c.name;
    }
}

TEST(WaveDecoder, LoopPointInMillisecondsContinuesInTheSameRead) {
    struct Case {
        uint16_t channels, bits;
        uint32_t rate, loopMs, loopOffset; // bytes after the data start
    };
    // The offset is whole frames times the block size. 44100 Hz for 1000 ms is 44100 frames of 4
    // bytes; 11025 Hz for 1500 ms is cut to 16537 frames of 1 byte.
    const Case cases[] = {
        {2, 16, 44100, 1000, 44100 * 4},
        {1, 8, 11025, 1500, 16537}, // 16537.5 frames, truncated
        {1, 16, 22050, 0, 0},
    };
    for (const Case& c : cases) {
        WaveLayout layout;
        layout.channels = c.channels;
        layout.bits = c.bits;
        layout.rate = c.rate;
        // The payload reaches 3000 bytes past the loop point, so the looped part has the same
        // length in each case.
        const std::vector<uint8_t> data = Pattern(c.loopOffset + 3000);
        WaveDecoder d(MakeStream(MakeWave(layout, data)), c.loopMs);
        const uint32_t size = uint32_t(data.size());
        // This single read crosses the end of the samples twice: the 5000 bytes beyond the payload
        // are one full loop of 3000 and the first 2000 of the next.
        std::vector<uint8_t> got = readBytes(d, size + 5000);
        ASSERT_EQ(got.size(), size + 5000u) << c.loopMs;
        EXPECT_EQ(slice(got, 0, size), data);
        // 3000 bytes of loop, then the loop again from its start.
        EXPECT_EQ(slice(got, size, 3000), slice(data, c.loopOffset, 3000)) << c.loopMs;
        EXPECT_EQ(slice(got, size + 3000, 2000), slice(data, c.loopOffset, 2000)) << c.loopMs;
        EXPECT_FALSE(d.IsEnd());
        // Rewind goes to the first sample, not to the loop point.
        d.Rewind();
        EXPECT_EQ(readBytes(d, 100), slice(data, 0, 100)) << c.loopMs;
    }
}

TEST(WaveDecoder, BadDataPlaysNothingOrEndsCleanly) {
    struct Case {
        const char* name;
        std::vector<uint8_t> file;
        uint32_t loopMs;
        bool open;          // after the header is read
        uint32_t delivered; // by one large Read
    };
    const std::vector<uint8_t> data = Pattern(400);
    const std::vector<uint8_t> good = MakeWave({}, data);
    WaveLayout fmtBeyond;
    fmtBeyond.fmtSizeField = 5000;
    WaveLayout fmtShort;
    fmtShort.fmtSizeField = 8;
    WaveLayout factBeyond;
    factBeyond.fact = true;
    factBeyond.fmtExtra = 2;
    factBeyond.factBytes = 100000;
    WaveLayout dataLies;
    dataLies.dataSizeField = 100000;
    WaveLayout trailing;
    trailing.trailingBytes = 10000;
    // The delivered counts follow from the 44-byte header: a file cut at 244 bytes has 200 sample
    // bytes left. A loop time of 10000 ms means offset 1764000, far past 400 bytes, so the samples
    // play once and end. The looping case without samples must return instead of going round
    // forever.
    const Case cases[] = {
        {"ten bytes", std::vector<uint8_t>(good.begin(), good.begin() + 10), 0, false, 0},
        {"header cut before the data", slice(good, 0, 40), 0, false, 0},
        {"format size beyond the stream", MakeWave(fmtBeyond, data), 0, false, 0},
        {"format size below the fields", MakeWave(fmtShort, data), 0, false, 0},
        {"fact size beyond the stream", MakeWave(factBeyond, data), 0, false, 0},
        {"data size beyond the stream", MakeWave(dataLies, data), SoundDecoder::kNoLoop, true, 400},
        {"samples cut short", slice(good, 0, 244), SoundDecoder::kNoLoop, true, 200},
        {"no samples, looping", MakeWave({}, {}), 0, true, 0},
        // 10 s in 400 bytes: the loop offset lies past the stream's end.
        {"loop point past the stream", good, 10000, true, 400},
        // 10 ms = 1764 bytes lands inside the chunk after the data.
        {"loop point past the data", MakeWave(trailing, data), 10, true, 400},
    };
    for (const Case& c : cases) {
        WaveDecoder d(MakeStream(c.file), c.loopMs);
        WAVEFORMATEX f;
        std::memset(&f, 0xAB, sizeof f);
        // Called before IsOpen because it makes the decoder read the header, and only then is a
        // bad header known.
        d.GetFormat(&f);
        EXPECT_EQ(d.IsOpen(), c.open) << c.name;
        if (!c.open) {
            // For a bad header the 0xAB fill has to be replaced by a zero rate, unlike the case of
            // a missing stream, where the structure stays untouched.
            EXPECT_EQ(f.nAvgBytesPerSec, 0u) << c.name << ": a format that makes no buffer";
        }
        EXPECT_EQ(readBytes(d, 100000).size(), c.delivered) << c.name;
        // A second read must stay empty too, so a loop point that cannot be used does not bring
        // the data back later.
        EXPECT_TRUE(readBytes(d, 100).empty()) << c.name;
        if (c.open) {
            EXPECT_TRUE(d.IsEnd()) << c.name;
        }
    }
}

TEST(WaveDecoder, StreamThatFailsEndsTheDataEvenWhenLooping) {
    const std::vector<uint8_t> data = Pattern(4000);
    // The stream gives out after 1044 bytes, the header and 1000 samples, although the header
    // promises 4000. Loop time 0 would otherwise lead back to the first sample.
    WaveDecoder d(MakeStream(MakeWave({}, data), 44 + 1000), 0);
    std::vector<uint8_t> got = readBytes(d, 10000);
    EXPECT_EQ(got, slice(data, 0, 1000));
    EXPECT_TRUE(d.IsEnd());
}

TEST(WaveDecoder, MissingOrClosedStreamIsNotOpen) {
    Vesk::Ptr<Vesk::InStream, 1> closed = MakeStream(MakeWave({}, Pattern(100)));
    closed->Close();
    Vesk::Ptr<Vesk::InStream, 1> streams[] = {Vesk::Ptr<Vesk::InStream, 1>(), closed};
    for (auto& s : streams) {
        WaveDecoder d(s, SoundDecoder::kNoLoop);
        EXPECT_FALSE(d.IsOpen());
        WAVEFORMATEX f;
        std::memset(&f, 0xAB, sizeof f);
        d.GetFormat(&f);
        EXPECT_EQ(f.nSamplesPerSec, 0xABABABABu) << "nothing written";
        EXPECT_TRUE(readBytes(d, 100).empty());
        // Nothing is expected of the result; the call only has to return when there is no stream
        // to rewind.
        d.Rewind();
    }
}

} // namespace
