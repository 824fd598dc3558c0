// A source of raw PCM for a play thread, over an input stream, with an optional loop point.
#pragma once

#include <windows.h>
#include <mmreg.h>

#include <cstdint>

namespace Vesk::Game {

class SoundDecoder {
public:
    // Loop point meaning "play once".
    static constexpr uint32_t kNoLoop = 0xFFFFFFFFu;

    virtual ~SoundDecoder() = default;
    virtual bool IsOpen() = 0;
    // Returns the bytes delivered; fewer than asked when the data ends.
    virtual uint32_t Read(void* buffer, uint32_t bytes) = 0;
    virtual void GetFormat(WAVEFORMATEX* wfx) = 0;
    // Back to the first sample (not to the loop point); clears the end flag.
    virtual void Rewind() = 0;
    // Never true for a decoder with a loop point.
    virtual bool IsEnd() = 0;
};

} // namespace Vesk::Game
