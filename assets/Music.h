// Renders a song through FluidSynth into a seamless loop and encodes it as Ogg Vorbis.
#pragma once

#include <string>
#include <vector>

#include "assets/Bytes.h"
#include "assets/Score.h"

namespace Assets {

inline constexpr int kMusicRate = 44100;

// FluidSynth logs to the console by default; the generator reports its own errors. The log
// setting is process-wide: call this once before any rendering thread starts.
void SilenceSynthLog();

// The General MIDI soundfont from Debian (assets/SystemFiles.h).
std::string SoundFontPath();

// One loop of interleaved stereo. The end of the loop is played first and the whole loop after
// it, which is kept: the tails of that lead-in ring over the start as the end rings over the
// loop point. A short run-on into the next pass is blended into the start, so the last sample
// leads straight into the first.
std::vector<float> RenderLoop(const Song& song, const std::string& soundFont);

// Scales to the common loudness and softly limits the rare peaks above it.
void NormaliseLoudness(std::vector<float>& interleaved);

// Reads a score file, renders and encodes it.
Bytes MakeMusic(const std::string& scorePath, int serial);

} // namespace Assets
