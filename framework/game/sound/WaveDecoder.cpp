/*
 * Turns a RIFF WAVE stream into raw sample bytes. GetFormat parses the header on each call and
 * leaves the stream at the first sample; Read and Rewind call it themselves while the header is
 * still unread. The stream's own position is the only play cursor, so asking for the format in
 * mid-play starts the data over. A header that fails to parse marks the decoder broken for good,
 * and Read then yields nothing.
 */
#include "framework/game/sound/WaveDecoder.h"

#include <cstdint>
#include <utility>

namespace Vesk::Game {
namespace {

uint16_t u16At(const uint8_t* p) {
    return uint16_t(p[0] | p[1] << 8);
}
uint32_t u32At(const uint8_t* p) {
    return uint32_t(p[0]) | uint32_t(p[1]) << 8 | uint32_t(p[2]) << 16 | uint32_t(p[3]) << 24;
}

// Streams seek by signed 32-bit offsets.
bool seekTo(InStream& s, uint64_t position) {
    return position <= uint64_t(INT32_MAX) && s.Seek(int32_t(position), kSeekBegin);
}

bool readAt(InStream& s, uint64_t position, uint8_t* out, uint32_t bytes) {
    return seekTo(s, position) && s.Read(out, bytes) == bytes;
}

} // namespace

WaveDecoder::WaveDecoder(Ptr<InStream, 1> stream, uint32_t loopMs)
    : stream(std::move(stream)), loopMs(loopMs) {}

bool WaveDecoder::IsOpen() {
    return stream && stream->IsOpen() && !broken;
}

void WaveDecoder::GetFormat(WAVEFORMATEX* wfx) {
    if (!IsOpen()) return;
    if (readHeader(*wfx)) return;
    // A header pointing outside the stream leaves nothing to play; the zero format makes no buffer.
    broken = 1;
    *wfx = WAVEFORMATEX{};
}

// Header sizes are trusted as long as everything they point to lies inside the stream.
bool WaveDecoder::readHeader(WAVEFORMATEX& wfx) {
    InStream& s = *stream;
    const uint64_t total = s.GetSize();
    uint8_t b[16];
    if (!readAt(s, 16, b, 4)) return false;
    const uint32_t fmtSize = u32At(b);
    const uint64_t next = 20 + uint64_t(fmtSize);
    if (fmtSize < 16 || next + 8 > total) return false;

    WAVEFORMATEX f = {};
    if (!readAt(s, 20, b, 16)) return false;
    f.wFormatTag = u16At(b);
    f.nChannels = u16At(b + 2);
    f.nSamplesPerSec = u32At(b + 4);
    f.nAvgBytesPerSec = u32At(b + 8);
    f.nBlockAlign = u16At(b + 12);
    f.wBitsPerSample = u16At(b + 14);

    if (!readAt(s, next, b, 8)) return false;
    const bool fact = b[0] == 'f' && b[1] == 'a' && b[2] == 'c' && b[3] == 't';
    // The samples follow the format chunk, or one fact chunk after it. With a 16-byte format they
    // start at 28 + 16 = 44; with a 4-byte fact body as well, at 36 + 16 + 4 = 56.
    const uint64_t start = fact ? 36 + uint64_t(fmtSize) + u32At(b + 4) : 28 + uint64_t(fmtSize);
    if (start > total) return false;
    // The data size sits in the four bytes before the samples. The seek also proves that start
    // fits in 31 bits, so narrowing it below loses nothing.
    if (!readAt(s, start - 4, b, 4) || !seekTo(s, start)) return false;

    dataStart = uint32_t(start);
    dataSize = u32At(b);
    // A size running past the stream is cut: 5000 bytes claimed at offset 44 of a 1044-byte stream
    // become 1000.
    if (dataSize > total - start) dataSize = uint32_t(total - start);
    if (loopMs != kNoLoop && loopOffset == 0xFFFFFFFFu)
        loopOffset = f.nSamplesPerSec * loopMs / 1000u * f.nBlockAlign + dataStart;
    wfx = f;
    return true;
}

uint32_t WaveDecoder::Read(void* buffer, uint32_t bytes) {
    if (!IsOpen() || end) return 0;
    // Zero cannot be a real start, which is at least 44.
    if (dataStart == 0) {
        WAVEFORMATEX scratch;
        GetFormat(&scratch);
        if (!IsOpen()) return 0;
    }
    auto* out = static_cast<uint8_t*>(buffer);
    const uint64_t dataEnd = uint64_t(dataStart) + dataSize;
    uint32_t delivered = 0;
    bool justLooped = false; // a second data end with nothing read between: no loop to play
    while (delivered < bytes) {
        const uint64_t pos = stream->Tell();
        const uint64_t left = pos < dataEnd ? dataEnd - pos : 0;
        const uint32_t wanted = bytes - delivered;
        if (left > 0) {
            uint32_t chunk = wanted < left ? wanted : uint32_t(left);
            uint32_t got = stream->Read(out + delivered, chunk);
            if (got == 0) { // the stream failed before the data end
                end = 1;
                break;
            }
            delivered += got;
            justLooped = false;
            // Once the last data byte is read, control falls through, so the loop or the end flag
            // takes effect in this call and not in the next.
            if (got < left) continue;
        }
        if (loopMs == kNoLoop || justLooped || !seekTo(*stream, loopOffset)) {
            end = 1;
            break;
        }
        justLooped = true;
    }
    return delivered;
}

void WaveDecoder::Rewind() {
    if (!IsOpen()) return;
    if (dataStart == 0) {
        WAVEFORMATEX scratch;
        GetFormat(&scratch);
    } else {
        seekTo(*stream, dataStart);
    }
    end = 0;
}

} // namespace Vesk::Game
