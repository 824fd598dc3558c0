// Ogg Vorbis through libvorbisfile, reading from an input stream.
#pragma once

#include <memory>

#include "framework/core/Noncopyable.h"
#include "framework/core/Ptr.h"
#include "framework/core/Stream.h"
#include "framework/game/sound/SoundDecoder.h"

namespace Vesk::Game {

class OggDecoder : public SoundDecoder, public Noncopyable {
public:
    // The stream is opened as Vorbis here; when that fails the decoder is not open.
    OggDecoder(Ptr<InStream, 1> stream, uint32_t loopMs);
    ~OggDecoder() override;

    bool IsOpen() override { return opened != 0; }
    // Signed 16-bit little-endian samples, channels interleaved.
    uint32_t Read(void* buffer, uint32_t bytes) override;
    void GetFormat(WAVEFORMATEX* wfx) override;
    void Rewind() override;
    bool IsEnd() override { return end != 0; }

private:
    struct VorbisFile; // libvorbisfile's state, defined where the library is included
    Ptr<InStream, 1> stream;
    std::unique_ptr<VorbisFile> file;
    uint32_t loopMs;
    uint8_t opened = 0;
    uint8_t end = 0;
};

} // namespace Vesk::Game
