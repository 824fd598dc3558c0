#include "framework/game/sound/OggDecoder.h"

#include <algorithm>
#include <climits>
#include <utility>

#define OV_EXCLUDE_STATIC_CALLBACKS
#include <vorbis/vorbisfile.h>

namespace Vesk::Game {
namespace {

// libvorbisfile reads, seeks and tells through the decoder's stream; the handle owns it.
size_t readSource(void* ptr, size_t size, size_t count, void* source) {
    auto* s = static_cast<InStream*>(source);
    if (!ptr || !s || !s->IsOpen() || size == 0) return 0;
    const uint32_t total = s->GetSize(), pos = s->Tell();
    const size_t left = pos < total ? total - pos : 0;
    const size_t items = left / size < count ? left / size : count;
    // Only what the stream delivered counts: a failing stream ends the data.
    return s->Read(ptr, uint32_t(items * size)) / size;
}

int seekSource(void* source, ogg_int64_t offset, int whence) {
    auto* s = static_cast<InStream*>(source);
    if (!s || !s->IsOpen() || whence < kSeekBegin || whence > kSeekEnd) return -1;
    return s->Seek(int32_t(uint32_t(uint64_t(offset))), whence) ? 0 : -1;
}

long tellSource(void* source) {
    auto* s = static_cast<InStream*>(source);
    if (!s || !s->IsOpen()) return -1;
    return long(s->Tell());
}

int closeSource(void*) {
    return 0;
}

// On failure libvorbisfile clears the state itself.
bool openVorbis(InStream* s, OggVorbis_File* file) {
    const ov_callbacks callbacks = {readSource, seekSource, closeSource, tellSource};
    return ov_open_callbacks(s, file, nullptr, 0, callbacks) == 0;
}

// libvorbisfile's own seek can hand libogg a stale page of a damaged stream, which libogg 1.3.5
// turns into a negative memmove. So a seek opens the stream again from its first byte, as the
// first open did, and decodes forward to the frame at `ms`: exact to the sample, and the data only
// ever meets the library's opening and reading paths. False when that frame cannot be reached.
bool restartAt(InStream* s, OggVorbis_File* file, uint32_t ms) {
    ov_clear(file);
    if (!s->Seek(0, kSeekBegin) || !openVorbis(s, file)) return false;
    const vorbis_info* info = ov_info(file, -1);
    if (!info || info->channels < 1 || info->rate < 1) return false;
    const uint64_t frameBytes = 2 * uint64_t(info->channels);
    char scratch[4096];
    const uint64_t chunk = sizeof scratch / frameBytes * frameBytes;
    int section = 0;
    for (uint64_t left = uint64_t(info->rate) * ms / 1000 * frameBytes; left > 0;) {
        const long r = ov_read(file, scratch, int(std::min(left, chunk)), 0, 2, 1, &section);
        if (r == OV_HOLE) continue;
        if (r <= 0) return false;
        left -= std::min(left, uint64_t(r));
    }
    return true;
}

} // namespace

struct OggDecoder::VorbisFile : OggVorbis_File {};

OggDecoder::OggDecoder(Ptr<InStream, 1> stream, uint32_t loopMs)
    : stream(std::move(stream)), file(std::make_unique<VorbisFile>()), loopMs(loopMs) {
    if (this->stream && this->stream->IsOpen() && openVorbis(this->stream.Get(), file.get()))
        opened = 1;
}

OggDecoder::~OggDecoder() {
    if (opened) ov_clear(file.get());
}

void OggDecoder::GetFormat(WAVEFORMATEX* wfx) {
    if (!opened) return;
    const vorbis_info* info = ov_info(file.get(), -1);
    if (!info) return;
    WAVEFORMATEX f = {};
    f.wFormatTag = WAVE_FORMAT_PCM;
    f.nChannels = WORD(info->channels);
    f.nSamplesPerSec = DWORD(info->rate);
    f.wBitsPerSample = 16;
    f.nBlockAlign = WORD(2 * info->channels);
    f.nAvgBytesPerSec = f.nBlockAlign * f.nSamplesPerSec;
    *wfx = f;
}

uint32_t OggDecoder::Read(void* buffer, uint32_t bytes) {
    if (!opened || end) return 0;
    const vorbis_info* info = ov_info(file.get(), -1);
    const uint32_t frameBytes = info ? uint32_t(2 * info->channels) : 2;
    auto* out = static_cast<char*>(buffer);
    uint32_t delivered = 0;
    bool justLooped = false; // the end again right after the loop seek: nothing to loop
    int section = 0;
    while (delivered < bytes) {
        const uint32_t wanted = bytes - delivered;
        // libvorbisfile hands out whole frames only; a smaller rest waits for the next call.
        if (wanted < frameBytes) break;
        const int ask = wanted < uint32_t(INT_MAX) ? int(wanted) : INT_MAX;
        const long r = ov_read(file.get(), out + delivered, ask, 0, 2, 1, &section);
        if (r == OV_HOLE) continue;
        if (r < 0) {
            end = 1;
            break;
        }
        if (r > 0) {
            delivered += uint32_t(r);
            justLooped = false;
            continue;
        }
        if (loopMs == kNoLoop || justLooped || !restartAt(stream.Get(), file.get(), loopMs)) {
            end = 1;
            break;
        }
        justLooped = true;
    }
    return delivered;
}

void OggDecoder::Rewind() {
    if (!opened) return;
    // A stream that cannot be opened again leaves the state cleared: the next Read finds the end.
    restartAt(stream.Get(), file.get(), 0);
    end = 0;
}

} // namespace Vesk::Game
