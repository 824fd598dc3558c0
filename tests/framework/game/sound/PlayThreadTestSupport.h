// Driving play threads by hand: the audio device is held and the test runs the mixer itself,
// waiting after each chunk until every woken play thread has finished its refill.
#pragma once

#include <cstdint>
#include <initializer_list>
#include <vector>

#include "framework/core/Ptr.h"
#include "framework/game/sound/SoundDecoder.h"
#include "framework/game/sound/SoundPlayer.h"

namespace soundtest {

using PlayThread = Vesk::Game::SoundPlayer::PlayThread;
using State = Vesk::Game::SoundPlayer::State;

// Device frames per mixer chunk (one callback of the real device).
constexpr int kChunkFrames = 1024;
constexpr int kRate = 44100;

// 16-bit stereo PCM bytes: every sample the same, or the left and right samples equal to the
// frame's index (mod 32768), so a position can be read back from the output.
std::vector<uint8_t> ConstantPcm(int frames, int16_t value);
std::vector<uint8_t> RampPcm(int frames, int firstFrame = 0);
Vesk::Ptr<Vesk::Game::SoundDecoder, 1> WaveOf(const std::vector<uint8_t>& pcm,
                                              uint32_t loopMs = Vesk::Game::SoundDecoder::kNoLoop);

Vesk::Ptr<IDirectSound8, 1> MakeDevice();

// Holds the device while it lives.
class HandMixer {
public:
    HandMixer();
    ~HandMixer();
    // Mixes chunks and returns the interleaved stereo output. Every thread in threads has run
    // its messages before the first chunk. After each chunk it waits for
    // every play thread whose notification was passed to take it, then asks every thread in
    // threads for its state, which is answered only after that refill.
    std::vector<int16_t> Pump(int chunks, std::initializer_list<PlayThread*> threads);
    std::vector<int16_t> Pump(int chunks, const std::vector<PlayThread*>& threads);
};

// Left samples of interleaved stereo.
std::vector<int16_t> Left(const std::vector<int16_t>& stereo);

// Threads of this process right now.
int CountThreads();
// Waits (up to a few seconds) for the thread count to fall to at most n; returns the last count.
int WaitForThreadCount(int n);

} // namespace soundtest
