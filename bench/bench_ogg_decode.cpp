// Ogg Vorbis decode speed in times real time, read by halves of a one-second buffer as a play
// thread does; reading the same samples from WAVE data is the baseline of the same run.
#include <chrono>
#include <cstdio>
#include <vector>

#include "SoundFixtures.h"
#include "framework/game/sound/OggDecoder.h"
#include "framework/game/sound/WaveDecoder.h"

namespace {

constexpr int kRate = 44100;
constexpr int kSeconds = 20;
constexpr uint32_t kHalf = kRate * 4 / 2;

// Seconds of sound per second of wall time, decoding whole passes for at least one second.
template <class MakeDecoder> double timesRealTime(MakeDecoder make) {
    std::vector<uint8_t> half(kHalf);
    uint64_t bytes = 0;
    auto start = std::chrono::steady_clock::now();
    double elapsed = 0;
    do {
        auto decoder = make();
        while (!decoder->IsEnd())
            bytes += decoder->Read(half.data(), kHalf);
        elapsed = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    } while (elapsed < 1.0);
    return double(bytes) / (kRate * 4) / elapsed;
}

} // namespace

int main() {
    std::vector<int16_t> pcm = soundtest::Sweep(2, kRate, kSeconds * kRate);
    std::vector<uint8_t> ogg = soundtest::EncodeVorbis(pcm, 2, kRate);
    std::vector<uint8_t> raw(reinterpret_cast<const uint8_t*>(pcm.data()),
                             reinterpret_cast<const uint8_t*>(pcm.data() + pcm.size()));
    std::vector<uint8_t> wave = soundtest::MakeWave({}, raw);
    using Vesk::Game::SoundDecoder;

    double oggSpeed = timesRealTime([&] {
        return Vesk::MakePtr<Vesk::Game::OggDecoder, 1>(soundtest::MakeStream(ogg),
                                                        SoundDecoder::kNoLoop);
    });
    double waveSpeed = timesRealTime([&] {
        return Vesk::MakePtr<Vesk::Game::WaveDecoder, 1>(soundtest::MakeStream(wave),
                                                         SoundDecoder::kNoLoop);
    });
    std::printf("ogg decode, 44.1 kHz stereo: %.0fx real time (goal: over 100x)\n", oggSpeed);
    std::printf("wave read, same samples:     %.0fx real time (baseline)\n", waveSpeed);
    std::printf("ogg / wave:                  %.4f\n", oggSpeed / waveSpeed);
    return 0;
}
