// Uncompressed RIFF WAVE data, the header read on first use.
#pragma once

#include "framework/core/Ptr.h"
#include "framework/core/Stream.h"
#include "framework/game/sound/SoundDecoder.h"

namespace Vesk::Game {

class WaveDecoder : public SoundDecoder {
public:
    WaveDecoder(Ptr<InStream, 1> stream, uint32_t loopMs);

    bool IsOpen() override;
    uint32_t Read(void* buffer, uint32_t bytes) override;
    // Also places the stream at the first sample.
    void GetFormat(WAVEFORMATEX* wfx) override;
    void Rewind() override;
    bool IsEnd() override { return end != 0; }

private:
    bool readHeader(WAVEFORMATEX& wfx);

    Ptr<InStream, 1> stream;
    uint32_t loopMs;
    uint32_t loopOffset = 0xFFFFFFFFu; // stream offset of the loop point, once computed
    uint32_t dataSize = 0;
    uint32_t dataStart = 0; // 0 until the header is read
    uint8_t end = 0;
    uint8_t broken = 0; // the header points outside the stream
};

} // namespace Vesk::Game
