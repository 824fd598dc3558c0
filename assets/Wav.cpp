/*
 * Builds a whole WAV image in memory, fixing the header's size fields from the sample count before
 * writing any samples.
 */
#include "assets/Wav.h"

#include <cmath>

namespace Assets {

Bytes EncodeWav(const std::vector<float>& samples, int sampleRate) {
    const std::uint32_t dataBytes = static_cast<std::uint32_t>(samples.size() * 2);
    Bytes out;
    out.reserve(44 + dataBytes);
    PutText(out, "RIFF");
    // This size leaves out the tag and itself: 44 - 8 = 36.
    PutU32(out, 36 + dataBytes);
    PutText(out, "WAVE");
    PutText(out, "fmt ");
    PutU32(out, 16);
    PutU16(out, 1); // PCM
    PutU16(out, 1); // mono
    PutU32(out, static_cast<std::uint32_t>(sampleRate));
    PutU32(out, static_cast<std::uint32_t>(sampleRate) * 2);
    PutU16(out, 2);  // block align
    PutU16(out, 16); // bits per sample
    PutText(out, "data");
    PutU32(out, dataBytes);
    for (float s : samples) {
        // Clipping before scaling keeps the cast in 16-bit range; 0.5 becomes 16384, -1 becomes
        // -32767.
        float c = s > 1.0f ? 1.0f : (s < -1.0f ? -1.0f : s);
        long v = std::lround(c * 32767.0f);
        PutU16(out, static_cast<std::uint16_t>(static_cast<std::int16_t>(v)));
    }
    return out;
}

} // namespace Assets
