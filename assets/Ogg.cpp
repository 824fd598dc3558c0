/*
 * Turns interleaved stereo floats into a complete Ogg Vorbis stream in memory. Samples go in by
 * chunks, libvorbis cuts them into blocks and packets, and libogg gathers the packets into pages
 * appended to one byte vector. The order is fixed: headers first, then write and drain for each
 * chunk, then finish once.
 */
#include "assets/Ogg.h"

#include <vorbis/vorbisenc.h>

#include <algorithm>
#include <stdexcept>

namespace Assets {
namespace {

void AppendPage(Bytes& out, const ogg_page& page) {
    out.insert(out.end(), page.header, page.header + page.header_len);
    out.insert(out.end(), page.body, page.body + page.body_len);
}

struct Encoder {
    vorbis_info vi;
    vorbis_comment vc;
    vorbis_dsp_state vd;
    vorbis_block vb;
    ogg_stream_state os;

    Encoder(int rate, int serial, float quality) {
        vorbis_info_init(&vi);
        if (vorbis_encode_init_vbr(&vi, 2, rate, quality) != 0) {
            // The destructor does not run when the constructor throws, so vi has to be cleared
            // here.
            vorbis_info_clear(&vi);
            throw std::runtime_error("vorbis: encoder setup failed");
        }
        vorbis_comment_init(&vc);
        vorbis_analysis_init(&vd, &vi);
        vorbis_block_init(&vd, &vb);
        ogg_stream_init(&os, serial);
    }
    // Tears down in reverse order of setup, since vb depends on vd and vd on vi.
    ~Encoder() {
        ogg_stream_clear(&os);
        vorbis_block_clear(&vb);
        vorbis_dsp_clear(&vd);
        vorbis_comment_clear(&vc);
        vorbis_info_clear(&vi);
    }

    void headers(Bytes& out) {
        ogg_packet h, hc, hcode;
        vorbis_analysis_headerout(&vd, &vc, &h, &hc, &hcode);
        ogg_stream_packetin(&os, &h);
        ogg_stream_packetin(&os, &hc);
        ogg_stream_packetin(&os, &hcode);
        // Flushing forces out a page that is not yet full, so audio starts on a fresh page, as
        // Vorbis in Ogg requires.
        ogg_page page;
        while (ogg_stream_flush(&os, &page))
            AppendPage(out, page);
    }

    // Pages come out only once they are full; packets left over stay in os for the next call or
    // for finish.
    void drain(Bytes& out) {
        ogg_packet packet;
        ogg_page page;
        while (vorbis_analysis_blockout(&vd, &vb) == 1) {
            vorbis_analysis(&vb, nullptr);
            vorbis_bitrate_addblock(&vb);
            while (vorbis_bitrate_flushpacket(&vd, &packet)) {
                ogg_stream_packetin(&os, &packet);
                while (ogg_stream_pageout(&os, &page))
                    AppendPage(out, page);
            }
        }
    }

    void finish(Bytes& out) {
        // Zero samples mark the end of the stream, which makes the encoder release the audio it
        // still holds.
        vorbis_analysis_wrote(&vd, 0);
        drain(out);
        ogg_page page;
        while (ogg_stream_flush(&os, &page))
            AppendPage(out, page);
    }
};

} // namespace

Bytes EncodeOgg(const std::vector<float>& pcm, int sampleRate, int serial, float quality) {
    Encoder enc(sampleRate, serial, quality);
    vorbis_comment_add_tag(&enc.vc, "ENCODER", "karvelle-assets");
    Bytes out;
    enc.headers(out);
    const std::size_t frames = pcm.size() / 2;
    constexpr std::size_t kChunk = 4096;
    // 10000 frames go in as 4096, 4096 and 1808.
    for (std::size_t at = 0; at < frames; at += kChunk) {
        std::size_t n = std::min(kChunk, frames - at);
        float** buf = vorbis_analysis_buffer(&enc.vd, static_cast<int>(n));
        for (std::size_t i = 0; i < n; ++i) {
            buf[0][i] = pcm[2 * (at + i)];
            buf[1][i] = pcm[2 * (at + i) + 1];
        }
        vorbis_analysis_wrote(&enc.vd, static_cast<int>(n));
        enc.drain(out);
    }
    enc.finish(out);
    return out;
}

} // namespace Assets
