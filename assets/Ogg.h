// Ogg Vorbis output through libvorbisenc; a fixed stream serial keeps the bytes reproducible.
#pragma once

#include <vector>

#include "assets/Bytes.h"

namespace Assets {

// Interleaved stereo samples in -1..1.
Bytes EncodeOgg(const std::vector<float>& interleavedStereo, int sampleRate, int serial,
                float quality = 0.3f);

} // namespace Assets
