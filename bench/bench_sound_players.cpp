// What one effect costs the main thread: starting its player (thread start, the decoder and play
// messages) and ending it (quit and join). The baseline of the same run is a bare std::thread
// started and joined.
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <thread>
#include <vector>

#include "SoundFixtures.h"
#include "framework/game/sound/SoundPlayer.h"
#include "framework/game/sound/WaveDecoder.h"

namespace {

using Clock = std::chrono::steady_clock;
using Vesk::Game::SoundPlayer;

constexpr int kRounds = 400;
// As many players at once as the sound manager allows.
constexpr int kBatch = 10;

double microseconds(Clock::duration d) {
    return std::chrono::duration<double, std::micro>(d).count();
}

struct Figures {
    double median;
    double worst;
};

Figures summarise(std::vector<double> v) {
    std::sort(v.begin(), v.end());
    return {v[v.size() / 2], v.back()};
}

// A 0.1 s effect of 44.1 kHz stereo, as the game's are.
std::vector<uint8_t> effectWave() {
    std::vector<uint8_t> pcm(4410 * 4);
    for (size_t i = 0; i < pcm.size(); ++i)
        pcm[i] = uint8_t(i * 13);
    return soundtest::MakeWave({}, pcm);
}

} // namespace

int main() {
    setenv("SDL_AUDIODRIVER", "dummy", 0);
    IDirectSound8* raw = nullptr;
    if (FAILED(DirectSoundCreate8(nullptr, &raw, nullptr))) {
        std::printf("no sound device\n");
        return 1;
    }
    auto device = Vesk::MakeComPtr<IDirectSound8, 1>(raw);
    const std::vector<uint8_t> wave = effectWave();

    auto decoder = [&] {
        return Vesk::MakePtr<Vesk::Game::WaveDecoder, 1>(soundtest::MakeStream(wave),
                                                         Vesk::Game::SoundDecoder::kNoLoop);
    };
    // Start: construction (thread start and the decoder message) and the play message.
    auto start = [&](std::vector<double>& times) {
        auto d = decoder();
        auto t0 = Clock::now();
        auto player = Vesk::MakePtr<SoundPlayer>(device, std::move(d), 1.0f, 0.0f);
        player->playThread.playMessage.Post();
        times.push_back(microseconds(Clock::now() - t0));
        return player;
    };
    // End: quit and join, once the player has built its buffer and is playing.
    auto end = [&](Vesk::Ptr<SoundPlayer>& player, std::vector<double>& times) {
        player->playThread.GetState();
        auto t0 = Clock::now();
        player.Reset();
        times.push_back(microseconds(Clock::now() - t0));
    };

    std::vector<double> aloneStarts, aloneEnds, volleyStarts, volleyEnds, bare;
    for (int i = 0; i < kRounds; ++i) {
        auto player = start(aloneStarts);
        end(player, aloneEnds);
    }
    // A volley: up to nine others are sounding while the next one starts.
    for (int round = 0; round < kRounds / kBatch; ++round) {
        std::vector<Vesk::Ptr<SoundPlayer>> players;
        for (int i = 0; i < kBatch; ++i)
            players.push_back(start(volleyStarts));
        for (auto& p : players)
            end(p, volleyEnds);
    }
    for (int i = 0; i < kRounds; ++i) {
        auto t0 = Clock::now();
        std::thread([] {}).join();
        bare.push_back(microseconds(Clock::now() - t0));
    }

    const Figures base = summarise(bare);
    auto line = [&](const char* name, const std::vector<double>& times) {
        Figures f = summarise(times);
        std::printf("%-30s median %7.1f us, worst %7.1f us, median / baseline %5.2f\n", name,
                    f.median, f.worst, f.median / base.median);
    };
    std::printf("goal: starting an effect under 500 us on the main thread\n");
    line("start, no other player", aloneStarts);
    line("end, no other player", aloneEnds);
    line("start, beside up to 9 others", volleyStarts);
    line("end, beside up to 9 others", volleyEnds);
    std::printf("%-30s median %7.1f us, worst %7.1f us (baseline)\n", "bare std::thread + join",
                base.median, base.worst);
    return 0;
}
