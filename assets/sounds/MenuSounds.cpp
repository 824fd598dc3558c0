// Menu decide and cancel, pick-ups, graze, and small placeholders for the unplayed members.
#include "assets/Dsp.h"
#include "assets/Wav.h"
#include "assets/sounds/Sounds.h"

namespace Assets::Sounds {

Bytes Ok() {
    Sfx s(0.24);
    s.add(Tone{0.0, 0.09, 880, 880, Wave::Triangle, 0.8, 0.002, 0.05});
    s.add(Tone{0.06, 0.17, 1318.5, 1318.5, Wave::Triangle, 0.9, 0.002, 0.07});
    s.add(Bell{0.06, 0.17, 2637, 2.0, 0.6, 0.25, 0.05});
    return EncodeWav(s.finish(0.5));
}

Bytes Cancel() {
    Sfx s(0.2);
    s.add(Tone{0.0, 0.08, 659.3, 620, Wave::Triangle, 0.8, 0.002, 0.05});
    s.add(Tone{0.06, 0.14, 440, 400, Wave::Triangle, 0.9, 0.002, 0.06});
    return EncodeWav(s.finish(0.45));
}

// Taken up to once a step: short, high and light.
Bytes Item() {
    Sfx s(0.075);
    s.add(Tone{0.0, 0.075, 1760, 2349, Wave::Sine, 1.0, 0.001, 0.03});
    s.add(Tone{0.0, 0.05, 3520, 4698, Wave::Sine, 0.25, 0.001, 0.015});
    return EncodeWav(s.finish(0.3));
}

Bytes Graze() {
    Sfx s(0.05);
    s.add(Noise{0.0, 0.05, 1.0, 0.001, 0.012, 12000, 6000, 3500, 82});
    s.add(Tone{0.0, 0.035, 3000, 2600, Wave::Sine, 0.3, 0.001, 0.01});
    return EncodeWav(s.finish(0.26));
}

// A quick rising arpeggio; the extra life adds a fourth note and a bell.
Bytes BombItem() {
    Sfx s(0.4);
    const double notes[3] = {523.3, 659.3, 784.0};
    for (int i = 0; i < 3; ++i) {
        s.add(Tone{0.06 * i, 0.4 - 0.06 * i, notes[i], notes[i], Wave::Triangle, 0.7, 0.002, 0.08});
    }
    return EncodeWav(s.finish(0.5));
}

Bytes LifeItem() {
    Sfx s(0.55);
    const double notes[4] = {587.3, 740.0, 880.0, 1174.7};
    for (int i = 0; i < 4; ++i) {
        s.add(Tone{0.06 * i, 0.55 - 0.06 * i, notes[i], notes[i], Wave::Triangle, 0.6, 0.002, 0.1});
        s.add(Bell{0.06 * i, 0.55 - 0.06 * i, notes[i] * 2, 3.0, 1.2, 0.25, 0.12});
    }
    return EncodeWav(s.finish(0.55));
}

// No screen plays these; they stay short, soft and distinct from each other.
Bytes Unused(int variant) {
    Sfx s(0.08);
    double f = 400 + 60 * variant;
    s.add(Tone{0.0, 0.08, f, f * 0.8, Wave::Sine, 1.0, 0.002, 0.03});
    return EncodeWav(s.finish(0.25));
}

} // namespace Assets::Sounds
