// Small synthesis toolkit for the sound effects: gliding oscillators, filtered noise, FM bells,
// envelopes, and the finishing pass that levels every effect.
#pragma once

#include <cstdint>
#include <vector>

namespace Assets {

enum class Wave { Sine, Triangle, Square, Saw };

// A tone whose pitch glides exponentially from `from` to `to` Hz.
struct Tone {
    double start = 0, length = 0.1; // seconds
    double from = 440, to = 440;    // Hz
    Wave wave = Wave::Sine;
    double amp = 1;
    double attack = 0.002;                  // seconds of linear rise
    double decay = 0;                       // exponential time constant in seconds; 0: none
    double vibratoHz = 0, vibratoDepth = 0; // depth in semitones
};

// Noise through a low-pass whose cut-off glides from `lowFrom` to `lowTo`, then a high-pass.
struct Noise {
    double start = 0, length = 0.1;
    double amp = 1;
    double attack = 0.001, decay = 0;
    double lowFrom = 8000, lowTo = 8000;
    double high = 20;
    std::uint32_t seed = 1;
};

// Two-operator FM: a bright, decaying bell.
struct Bell {
    double start = 0, length = 0.5;
    double freq = 880, ratio = 3.5, index = 2;
    double amp = 1, decay = 0.2;
};

class Sfx {
public:
    explicit Sfx(double seconds);
    void add(const Tone& t);
    void add(const Noise& n);
    void add(const Bell& b);
    // Gentle saturation for body on loud effects.
    void saturate(double drive);
    // Removes DC, fades the last milliseconds and scales the peak to `peak` (0..1).
    std::vector<float> finish(double peak);

private:
    std::vector<float> s_;
};

} // namespace Assets
