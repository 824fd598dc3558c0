/*
 * Synthesises sound effects by mixing voices into one buffer of samples. Each add computes its
 * voice from its start time and sums it over what is already there, so voices may overlap, and
 * whatever runs past the end of the buffer is dropped. Saturation belongs after the voices and
 * finish comes last, since both rework the whole buffer and finish sets the final level.
 */
#include "assets/Dsp.h"

#include <algorithm>
#include <cmath>

#include "assets/Wav.h"

namespace Assets {
namespace {

constexpr double kRate = kSampleRate;
constexpr double kTwoPi = 6.283185307179586;

// Band-limiting correction for the steps of saw and square waves.
double PolyBlep(double t, double dt) {
    // t is the phase and dt the phase step per sample. Only samples within one step of the wrap
    // change: the correction climbs from 0 to 1 just before it and from -1 to 0 just after, which
    // rounds off the jump.
    if (t < dt) {
        t /= dt;
        return t + t - t * t - 1.0;
    }
    if (t > 1.0 - dt) {
        t = (t - 1.0) / dt;
        return t * t + t + t + 1.0;
    }
    return 0.0;
}

double Oscillator(Wave w, double phase, double dt) {
    switch (w) {
    case Wave::Sine:
        return std::sin(kTwoPi * phase);
    case Wave::Triangle:
        return 1.0 - 4.0 * std::fabs(phase - 0.5);
    case Wave::Saw:
        return 2.0 * phase - 1.0 - PolyBlep(phase, dt);
    case Wave::Square: {
        double v = phase < 0.5 ? 1.0 : -1.0;
        v += PolyBlep(phase, dt);
        // The falling edge sits at phase 0.5; half a cycle is added to bring it to the wrap point
        // PolyBlep works on, and the sign is reversed.
        v -= PolyBlep(std::fmod(phase + 0.5, 1.0), dt);
        return v;
    }
    }
    return 0.0;
}

// Attack and decay both start at t = 0 and multiply. With attack 0.01 and decay 0.1, the level at
// 0.01 s is exp(-0.1) = 0.90.
double Envelope(double t, double length, double attack, double decay) {
    double a = attack > 0 ? std::min(1.0, t / attack) : 1.0;
    double d = decay > 0 ? std::exp(-t / decay) : 1.0;
    double release = std::min(1.0, (length - t) / 0.004); // no click at the end
    return a * d * std::max(0.0, release);
}

} // namespace

Sfx::Sfx(double seconds) : s_(static_cast<std::size_t>(seconds * kRate), 0.0f) {}

void Sfx::add(const Tone& t) {
    std::size_t first = static_cast<std::size_t>(t.start * kRate);
    std::size_t n = static_cast<std::size_t>(t.length * kRate);
    double phase = 0;
    for (std::size_t i = 0; i < n && first + i < s_.size(); ++i) {
        double time = i / kRate;
        // Equal times give equal pitch ratios: 440 to 880 Hz passes 622 Hz halfway. Both ends must
        // be positive.
        double f = t.from * std::pow(t.to / t.from, time / t.length);
        if (t.vibratoDepth > 0) {
            // Depth 1 swings the pitch by a semitone, about 6 %, each way.
            f *= std::pow(2.0, t.vibratoDepth / 12 * std::sin(kTwoPi * t.vibratoHz * time));
        }
        double dt = f / kRate;
        double v =
            Oscillator(t.wave, phase, dt) * t.amp * Envelope(time, t.length, t.attack, t.decay);
        s_[first + i] += static_cast<float>(v);
        // Summing the steps keeps the wave continuous while the pitch changes, and wrapping keeps
        // the phase in the range Oscillator expects.
        phase += dt;
        phase -= std::floor(phase);
    }
}

void Sfx::add(const Noise& nz) {
    std::size_t first = static_cast<std::size_t>(nz.start * kRate);
    std::size_t n = static_cast<std::size_t>(nz.length * kRate);
    std::uint32_t state = nz.seed * 747796405u + 2891336453u;
    double low = 0, highState = 0, lastIn = 0;
    double hpAlpha = 1.0 / (1.0 + kTwoPi * nz.high / kRate);
    for (std::size_t i = 0; i < n && first + i < s_.size(); ++i) {
        double time = i / kRate;
        state = state * 1664525u + 1013904223u;
        // The top 24 bits of the generator become a value from -1 to just below 1. The same seed
        // repeats the same noise.
        double white = (state >> 8) * (2.0 / 16777216.0) - 1.0;
        double cut = nz.lowFrom * std::pow(nz.lowTo / nz.lowFrom, time / nz.length);
        // The low-pass factor is recomputed for each sample because its cut-off glides; the
        // high-pass cut-off is fixed.
        double lpAlpha = 1.0 - std::exp(-kTwoPi * cut / kRate);
        low += lpAlpha * (white - low);
        highState = hpAlpha * (highState + low - lastIn);
        lastIn = low;
        double v = highState * nz.amp * Envelope(time, nz.length, nz.attack, nz.decay);
        s_[first + i] += static_cast<float>(v);
    }
}

void Sfx::add(const Bell& b) {
    std::size_t first = static_cast<std::size_t>(b.start * kRate);
    std::size_t n = static_cast<std::size_t>(b.length * kRate);
    for (std::size_t i = 0; i < n && first + i < s_.size(); ++i) {
        double t = i / kRate;
        double env = Envelope(t, b.length, 0.002, b.decay);
        // The envelope also scales the modulation, so the bell loses brightness as it fades.
        double mod = b.index * env * std::sin(kTwoPi * b.freq * b.ratio * t);
        s_[first + i] += static_cast<float>(b.amp * env * std::sin(kTwoPi * b.freq * t + mod));
    }
}

void Sfx::saturate(double drive) {
    // Dividing by tanh(drive) keeps 1 at 1 while lifting quieter samples: drive 2 takes 0.5 to
    // about 0.79. drive must not be zero.
    double norm = std::tanh(drive);
    for (float& v : s_)
        v = static_cast<float>(std::tanh(v * drive) / norm);
}

std::vector<float> Sfx::finish(double peak) {
    // A gentle DC blocker: synthesised sweeps and noise can lean to one side.
    double prevIn = 0, prevOut = 0;
    for (float& v : s_) {
        double out = v - prevIn + 0.995 * prevOut;
        prevIn = v;
        prevOut = out;
        v = static_cast<float>(out);
    }
    // The fade follows the DC blocker so that the last sample really ends at zero. The peak is
    // measured after both, as both alter it.
    std::size_t fade = std::min<std::size_t>(s_.size(), static_cast<std::size_t>(0.006 * kRate));
    for (std::size_t i = 0; i < fade; ++i)
        s_[s_.size() - 1 - i] *= float(i) / float(fade);
    float top = 0;
    for (float v : s_)
        top = std::max(top, std::fabs(v));
    // A silent buffer stays silent instead of dividing by zero.
    if (top > 0) {
        float g = static_cast<float>(peak) / top;
        for (float& v : s_)
            v *= g;
    }
    return s_;
}

} // namespace Assets
