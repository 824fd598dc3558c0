// The player's shot, death, barrier and the three bombs.
#include "assets/Dsp.h"
#include "assets/Wav.h"
#include "assets/sounds/Sounds.h"

namespace Assets::Sounds {

// Fires every five steps while the button is held: soft, dull and very short.
Bytes PlayerShot() {
    Sfx s(0.06);
    s.add(Noise{0.0, 0.06, 1.0, 0.001, 0.014, 5000, 1800, 600, 7});
    s.add(Tone{0.0, 0.04, 1400, 700, Wave::Sine, 0.35, 0.001, 0.012});
    return EncodeWav(s.finish(0.24));
}

Bytes PlayerDeath() {
    Sfx s(0.8);
    s.add(Tone{0.0, 0.7, 900, 60, Wave::Saw, 0.5, 0.002, 0.25});
    s.add(Tone{0.0, 0.7, 906, 61, Wave::Square, 0.3, 0.002, 0.2});
    s.add(Noise{0.0, 0.8, 1.2, 0.002, 0.22, 9000, 400, 40, 85});
    s.add(Tone{0.0, 0.5, 120, 40, Wave::Sine, 0.9, 0.002, 0.2});
    s.saturate(1.6);
    return EncodeWav(s.finish(0.8));
}

Bytes BarrierUp() {
    Sfx s(0.7);
    const double chord[3] = {523.3, 659.3, 987.8};
    for (int i = 0; i < 3; ++i) {
        s.add(Tone{0.04 * i, 0.7 - 0.04 * i, chord[i] * 0.75, chord[i], Wave::Sine, 0.5, 0.05, 0.3,
                   7.0, 0.15});
        s.add(Bell{0.1 + 0.05 * i, 0.6 - 0.05 * i, chord[i] * 2, 1.5, 1.0, 0.18, 0.2});
    }
    return EncodeWav(s.finish(0.6));
}

Bytes BarrierBreak() {
    Sfx s(0.7);
    s.add(Noise{0.0, 0.35, 1.2, 0.001, 0.08, 14000, 5000, 2500, 76});
    const double shards[4] = {2093, 2637, 3136, 3729};
    for (int i = 0; i < 4; ++i) {
        s.add(Bell{0.015 * i, 0.6, shards[i], 2.7 + 0.3 * i, 1.5, 0.3, 0.12});
    }
    s.add(Tone{0.0, 0.5, 300, 80, Wave::Sine, 0.6, 0.002, 0.15});
    return EncodeWav(s.finish(0.7));
}

Bytes BarrierEnd() {
    Sfx s(0.65);
    const double notes[3] = {1174.7, 880.0, 587.3};
    for (int i = 0; i < 3; ++i) {
        s.add(Bell{0.09 * i, 0.65 - 0.09 * i, notes[i], 2.0, 1.0, 0.4, 0.15});
        s.add(Tone{0.09 * i, 0.5 - 0.09 * i, notes[i], notes[i], Wave::Sine, 0.4, 0.002, 0.12});
    }
    return EncodeWav(s.finish(0.55));
}

// Ship 0: a swirl of seeking orbs.
Bytes BombOrbs() {
    Sfx s(1.0);
    s.add(Noise{0.0, 1.0, 1.0, 0.15, 0.35, 600, 6000, 200, 78});
    for (int i = 0; i < 4; ++i) {
        double f = 300 * (1 + 0.25 * i);
        s.add(Tone{0.05 * i, 0.9, f, f * 3, Wave::Triangle, 0.25, 0.05, 0.3, 9.0, 0.4});
    }
    s.add(Tone{0.0, 0.6, 110, 45, Wave::Sine, 0.8, 0.005, 0.25});
    return EncodeWav(s.finish(0.8));
}

// Ship 1: a bright rising sweep.
Bytes BombTriangle() {
    Sfx s(0.95);
    s.add(Tone{0.0, 0.9, 180, 1400, Wave::Saw, 0.35, 0.01, 0.35});
    s.add(Tone{0.0, 0.9, 181.5, 1412, Wave::Saw, 0.35, 0.01, 0.35});
    s.add(Noise{0.0, 0.95, 0.8, 0.02, 0.3, 2000, 12000, 800, 79});
    s.add(Tone{0.0, 0.5, 90, 40, Wave::Sine, 0.7, 0.004, 0.2});
    s.saturate(1.3);
    return EncodeWav(s.finish(0.78));
}

// Ship 2: a deep pulse that spreads outwards.
Bytes BombCircle() {
    Sfx s(1.0);
    s.add(Tone{0.0, 1.0, 95, 32, Wave::Sine, 1.0, 0.004, 0.4});
    s.add(Tone{0.0, 0.8, 190, 64, Wave::Triangle, 0.4, 0.004, 0.25});
    s.add(Noise{0.0, 1.0, 1.0, 0.004, 0.35, 3000, 300, 30, 80});
    s.saturate(1.5);
    return EncodeWav(s.finish(0.8));
}

} // namespace Assets::Sounds
