/*
 * Makes sound input in memory: a stream whose reads can be told to fail, WAVE images with
 * adjustable headers, and real Ogg Vorbis data. MakeWave appends its chunks in order and fills in
 * the RIFF size last, once the length is known. EncodeVorbis feeds samples to the encoder piece by
 * piece and passes the resulting packets to an Ogg stream, whose pages drain copies to the output.
 */
#include "SoundFixtures.h"

#include <vorbis/vorbisenc.h>

#include <cmath>
#include <cstring>

namespace soundtest {

uint32_t MemoryInStream::Read(void* buffer, uint32_t count) {
    if (!open) return 0;
    uint32_t left = GetSize() - position;
    uint32_t n = count < left ? count : left;
    // Shortens a read that would cross failFrom instead of refusing it. With 100 bytes, position
    // 40, failFrom 50 and a count of 100, n goes from 60 to 10; the next read gives 0.
    if (position + n > failFrom) n = failFrom > position ? failFrom - position : 0;
    if (n == 0) return 0;
    std::memcpy(buffer, bytes.data() + position, n);
    position += n;
    return n;
}

bool MemoryInStream::Seek(int32_t offset, int origin) {
    uint32_t target;
    // The position changes only on success, so a refused seek leaves the stream where it was.
    if (!open || !Vesk::SeekTarget(position, GetSize(), offset, origin, target)) return false;
    position = target;
    return true;
}

Vesk::Ptr<Vesk::InStream, 1> MakeStream(std::vector<uint8_t> bytes, uint32_t failFrom) {
    return Vesk::MakePtr<MemoryInStream, 1>(std::move(bytes), failFrom);
}

namespace {

void put16(std::vector<uint8_t>& out, uint32_t v) {
    out.push_back(uint8_t(v));
    out.push_back(uint8_t(v >> 8));
}
void put32(std::vector<uint8_t>& out, uint32_t v) {
    put16(out, v & 0xFFFF);
    put16(out, v >> 16);
}
// Takes exactly four characters and no terminator, so "fmt " needs its trailing space.
void putId(std::vector<uint8_t>& out, const char* id) {
    for (int i = 0; i < 4; ++i)
        out.push_back(uint8_t(id[i]));
}

} // namespace

std::vector<uint8_t> MakeWave(const WaveLayout& s, const std::vector<uint8_t>& data) {
    std::vector<uint8_t> out;
    const uint16_t align = uint16_t(s.channels * s.bits / 8);
    putId(out, "RIFF");
    put32(out, 0); // patched below
    putId(out, "WAVE");
    putId(out, "fmt ");
    // An override changes only the number written here; the body keeps its real length, which lets
    // a test make a header that disagrees with its data.
    put32(out, s.fmtSizeField != UINT32_MAX ? s.fmtSizeField : 16 + s.fmtExtra);
    put16(out, 1);
    put16(out, s.channels);
    put32(out, s.rate);
    put32(out, s.rate * align);
    put16(out, align);
    put16(out, s.bits);
    out.resize(out.size() + s.fmtExtra, 0);
    if (s.fact) {
        putId(out, "fact");
        // Only the declared size follows factBytes; the body is four bytes whatever it says.
        put32(out, s.factBytes);
        out.resize(out.size() + 4, 0); // the body as large as a real fact chunk
    }
    putId(out, "data");
    put32(out, s.dataSizeField != UINT32_MAX ? s.dataSizeField : uint32_t(data.size()));
    out.insert(out.end(), data.begin(), data.end());
    if (s.trailingBytes) {
        putId(out, "LIST");
        put32(out, s.trailingBytes);
        out.resize(out.size() + s.trailingBytes, 0x5A);
    }
    // The RIFF size leaves out its own id and size field. The default layout with 400 data bytes
    // is 444 bytes long and stores 436.
    uint32_t riff = uint32_t(out.size() - 8);
    std::memcpy(out.data() + 4, &riff, 4); // little-endian host
    return out;
}

std::vector<uint8_t> Pattern(size_t bytes) {
    std::vector<uint8_t> out(bytes);
    // The i / 251 term keeps the pattern from repeating every 256 bytes: byte 0 is 0, byte 256 is
    // 1.
    for (size_t i = 0; i < bytes; ++i)
        out[i] = uint8_t(i * 7 + i / 251);
    return out;
}

std::vector<int16_t> Sweep(int channels, int rate, int frames) {
    std::vector<int16_t> out(size_t(frames) * channels);
    for (int i = 0; i < frames; ++i) {
        double t = double(i) / rate;
        // The phase 200t + 400t² means a frequency of 200 + 800t Hz, so 1000 Hz after one second.
        double v = 0.5 * std::sin(2 * M_PI * (200 * t + 400 * t * t));
        for (int c = 0; c < channels; ++c)
            out[size_t(i) * channels + c] = int16_t(std::lrint((c % 2 ? -v : v) * 32767));
    }
    return out;
}

namespace {

void drain(ogg_stream_state& os, std::vector<uint8_t>& out, bool flush) {
    ogg_page page;
    // Pageout yields a page only when enough data has gathered; flush also forces out a partly
    // filled one.
    while (flush ? ogg_stream_flush(&os, &page) : ogg_stream_pageout(&os, &page)) {
        out.insert(out.end(), page.header, page.header + page.header_len);
        out.insert(out.end(), page.body, page.body + page.body_len);
    }
}

} // namespace

std::vector<uint8_t> EncodeVorbis(const std::vector<int16_t>& samples, int channels, int rate) {
    vorbis_info vi;
    vorbis_info_init(&vi);
    vorbis_encode_init_vbr(&vi, channels, rate, 0.5f);
    vorbis_comment vc;
    vorbis_comment_init(&vc);
    vorbis_dsp_state vd;
    vorbis_analysis_init(&vd, &vi);
    vorbis_block vb;
    vorbis_block_init(&vd, &vb);
    ogg_stream_state os;
    ogg_stream_init(&os, 1234);

    std::vector<uint8_t> out;
    ogg_packet header, comment, code;
    vorbis_analysis_headerout(&vd, &vc, &header, &comment, &code);
    ogg_stream_packetin(&os, &header);
    ogg_stream_packetin(&os, &comment);
    ogg_stream_packetin(&os, &code);
    // The flush ends the header pages here, so that audio data begins on a fresh page as Ogg
    // Vorbis requires.
    drain(os, out, true);

    const int frames = int(samples.size() / channels);
    const int kChunk = 1024;
    for (int done = 0;;) {
        // For 2500 frames n is 1024, 1024, 452 and then 0. That last pass tells the encoder the
        // input is over and collects the blocks it still held, so the loop must not end before it.
        int n = frames - done < kChunk ? frames - done : kChunk;
        if (n > 0) {
            // The encoder wants one float array per channel, so the interleaved samples are split
            // up and scaled to -1..1.
            float** buffer = vorbis_analysis_buffer(&vd, n);
            for (int i = 0; i < n; ++i)
                for (int c = 0; c < channels; ++c)
                    buffer[c][i] = samples[size_t(done + i) * channels + c] / 32768.0f;
        }
        vorbis_analysis_wrote(&vd, n); // 0 marks the end
        while (vorbis_analysis_blockout(&vd, &vb) == 1) {
            vorbis_analysis(&vb, nullptr);
            vorbis_bitrate_addblock(&vb);
            ogg_packet packet;
            while (vorbis_bitrate_flushpacket(&vd, &packet)) {
                ogg_stream_packetin(&os, &packet);
                drain(os, out, false);
            }
        }
        if (n == 0) break;
        done += n;
    }
    drain(os, out, true);
    // Vorbis structures are cleared in reverse order of setup, since the later ones refer to the
    // earlier; the info goes last.
    ogg_stream_clear(&os);
    vorbis_block_clear(&vb);
    vorbis_dsp_clear(&vd);
    vorbis_comment_clear(&vc);
    vorbis_info_clear(&vi);
    return out;
}

} // namespace soundtest
