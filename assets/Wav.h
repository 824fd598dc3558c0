// WAV output: 16-bit PCM with the canonical 44-byte header (fmt of 16 bytes, then data).
#pragma once

#include <vector>

#include "assets/Bytes.h"

namespace Assets {

inline constexpr int kSampleRate = 44100;

// Mono samples in -1..1; values outside are clipped.
Bytes EncodeWav(const std::vector<float>& samples, int sampleRate = kSampleRate);

} // namespace Assets
