// PNG images and WAV / Ogg sounds: whatever the bytes, the decoders answer within their bounds
// and never read or write outside them.
#include "FuzzCheck.h"
#include "FuzzEntries.h"
#include "MemoryStreams.h"
#include "d3dx9/d3dx9_png.h"
#include "framework/game/sound/OggDecoder.h"
#include "framework/game/sound/WaveDecoder.h"

namespace Fuzz {

namespace {

// Enough to reach a loop point or the end of a short sound, and to stop on a lying header.
constexpr uint32_t kMaxDecodedBytes = 1 << 14;
constexpr uint32_t kChunkBytes = 4096;
// The loop laps one input may cause: each costs the decoder a seek (the Ogg decoder a few, as it
// opens the stream again). Reads are never cut short: libvorbisfile can search a stream that
// stops delivering before its size for ever.
constexpr uint32_t kMaxSeeks = 16;
// Bigger pictures are only checked for their header, so one input cannot ask for gigabytes.
constexpr uint64_t kMaxDecodedPixels = 1 << 22;

// The first byte picks a loop point, so both decoding paths are reached.
uint32_t loopPoint(const uint8_t* data, size_t size) {
    return size && (data[0] & 1) ? uint32_t(data[0]) : Vesk::Game::SoundDecoder::kNoLoop;
}

template <class Decoder> int decode(const uint8_t* data, size_t size) {
    Vesk::Ptr<Vesk::InStream, 1> stream =
        Vesk::MakePtr<SeekBudgetInStream, 1>(data, size, kMaxSeeks);
    Decoder decoder(stream, loopPoint(data, size));
    if (!decoder.IsOpen()) return 0;
    WAVEFORMATEX format{};
    decoder.GetFormat(&format);
    std::vector<uint8_t> chunk(kChunkBytes);
    for (uint32_t total = 0; total < kMaxDecodedBytes && !decoder.IsEnd();) {
        uint32_t got = decoder.Read(chunk.data(), kChunkBytes);
        FUZZ_CHECK(got <= kChunkBytes);
        if (got == 0) break;
        total += got;
    }
    decoder.Rewind();
    FUZZ_CHECK(!decoder.IsEnd());
    return 0;
}

} // namespace

int PngFile(const uint8_t* data, size_t size) {
    d3dx9::PngHeader header;
    if (!d3dx9::ReadPngHeader(data, size, &header)) return 0;
    FUZZ_CHECK(header.width > 0 && header.width <= d3dx9::kMaxPngSide);
    FUZZ_CHECK(header.height > 0 && header.height <= d3dx9::kMaxPngSide);
    if (uint64_t(header.width) * header.height > kMaxDecodedPixels) return 0;
    std::vector<uint32_t> pixels(size_t(header.width) * header.height);
    d3dx9::DecodePng(data, size, header, pixels.data());
    return 0;
}

int WaveFile(const uint8_t* data, size_t size) {
    return decode<Vesk::Game::WaveDecoder>(data, size);
}

int OggFile(const uint8_t* data, size_t size) {
    return decode<Vesk::Game::OggDecoder>(data, size);
}

} // namespace Fuzz
