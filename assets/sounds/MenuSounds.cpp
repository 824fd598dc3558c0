// Menu decide and cancel, pick-ups, graze, and small placeholders for the unplayed members.
#include "assets/Dsp.h"
#include "assets/Wav.h"
#include "assets/sounds/Sounds.h"

namespace Assets::Sounds {

// Menu and pick-up sounds, each mixed from Tone, Bell or Noise layers in a local Sfx, finished and
// encoded as WAV bytes. Melodies come from staggered start values, and each start plus length must
// fit within the Sfx length. The functions are independent and can be called in any order.
Bytes Ok() {
    Sfx s(0.24);
    s.add(Tone{.start = 0.0,
               .length = 0.09,
               .from = 880,
               .to = 880,
               .wave = Wave::Triangle,
               .amp = 0.8,
               .attack = 0.002,
               .decay = 0.05});
    // Starts at 0.06 while the first note lasts until 0.09, so the two overlap and leave no gap.
    // It ends at 0.23, inside the 0.24 clip. The step from 880 to 1318.5 is a fifth upwards.
    s.add(Tone{.start = 0.06,
               .length = 0.17,
               .from = 1318.5,
               .to = 1318.5,
               .wave = Wave::Triangle,
               .amp = 0.9,
               .attack = 0.002,
               .decay = 0.07});
    // Starts and stops with the second note, an octave above it (2637 is twice 1318.5), so it
    // colours that note and is not heard as a third one.
    s.add(Bell{.start = 0.06,
               .length = 0.17,
               .freq = 2637,
               .ratio = 2.0,
               .index = 0.6,
               .amp = 0.25,
               .decay = 0.05});
    return EncodeWav(s.finish(0.5));
}

Bytes Cancel() {
    Sfx s(0.2);
    s.add(Tone{.start = 0.0,
               .length = 0.08,
               .from = 659.3,
               .to = 620,
               .wave = Wave::Triangle,
               .amp = 0.8,
               .attack = 0.002,
               .decay = 0.05});
    // The reverse of Ok: the second note starts a fifth below the first (440 against 659.3), and
    // both also sag in pitch. It ends at 0.06 + 0.14 = 0.2, exactly the clip's length, so moving
    // it later means lengthening the Sfx.
    s.add(Tone{.start = 0.06,
               .length = 0.14,
               .from = 440,
               .to = 400,
               .wave = Wave::Triangle,
               .amp = 0.9,
               .attack = 0.002,
               .decay = 0.06});
    return EncodeWav(s.finish(0.45));
}

// Taken up to once a step: short, high and light.
Bytes Item() {
    Sfx s(0.075);
    s.add(Tone{.start = 0.0,
               .length = 0.075,
               .from = 1760,
               .to = 2349,
               .wave = Wave::Sine,
               .amp = 1.0,
               .attack = 0.001,
               .decay = 0.03});
    // Exactly double the main tone at both ends of its glide. Its quicker decay leaves only a
    // sparkle at the start.
    s.add(Tone{.start = 0.0,
               .length = 0.05,
               .from = 3520,
               .to = 4698,
               .wave = Wave::Sine,
               .amp = 0.25,
               .attack = 0.001,
               .decay = 0.015});
    return EncodeWav(s.finish(0.3));
}

Bytes Graze() {
    Sfx s(0.05);
    s.add(Noise{.start = 0.0,
                .length = 0.05,
                .amp = 1.0,
                .attack = 0.001,
                .decay = 0.012,
                .lowFrom = 12000,
                .lowTo = 6000,
                .high = 3500,
                .seed = 82});
    // A faint pitched tick under the hiss, gone by 0.035 so that noise alone ends the sound.
    s.add(Tone{.start = 0.0,
               .length = 0.035,
               .from = 3000,
               .to = 2600,
               .wave = Wave::Sine,
               .amp = 0.3,
               .attack = 0.001,
               .decay = 0.01});
    return EncodeWav(s.finish(0.26));
}

// A quick rising arpeggio; the extra life adds a fourth note and a bell.
Bytes BombItem() {
    Sfx s(0.4);
    const double notes[3] = {523.3, 659.3, 784.0};
    for (int i = 0; i < 3; ++i) {
        // Each note's length shrinks by as much as its start is delayed, so all three end together
        // at 0.4. The last, for example, starts at 0.12 and lasts 0.28.
        s.add(Tone{.start = 0.06 * i,
                   .length = 0.4 - 0.06 * i,
                   .from = notes[i],
                   .to = notes[i],
                   .wave = Wave::Triangle,
                   .amp = 0.7,
                   .attack = 0.002,
                   .decay = 0.08});
    }
    return EncodeWav(s.finish(0.5));
}

// Follows BombItem's pattern with the notes ending together at 0.55: the fourth starts at 0.18 and
// lasts 0.37. Every note, not just the last, is doubled by a bell an octave higher.
Bytes LifeItem() {
    Sfx s(0.55);
    const double notes[4] = {587.3, 740.0, 880.0, 1174.7};
    for (int i = 0; i < 4; ++i) {
        s.add(Tone{.start = 0.06 * i,
                   .length = 0.55 - 0.06 * i,
                   .from = notes[i],
                   .to = notes[i],
                   .wave = Wave::Triangle,
                   .amp = 0.6,
                   .attack = 0.002,
                   .decay = 0.1});
        s.add(Bell{.start = 0.06 * i,
                   .length = 0.55 - 0.06 * i,
                   .freq = notes[i] * 2,
                   .ratio = 3.0,
                   .index = 1.2,
                   .amp = 0.25,
                   .decay = 0.12});
    }
    return EncodeWav(s.finish(0.55));
}

// No screen plays these; they stay short, soft and distinct from each other.
Bytes Unused(int variant) {
    Sfx s(0.08);
    // Steps of 60 keep neighbouring variants apart: 0 glides from 400 to 320 and 1 from 460 to
    // 368. Holding f as a double matters, because a non-constant int in the braces below would be
    // a narrowing error.
    double f = 400 + 60 * variant;
    s.add(Tone{.start = 0.0,
               .length = 0.08,
               .from = f,
               .to = f * 0.8,
               .wave = Wave::Sine,
               .amp = 1.0,
               .attack = 0.002,
               .decay = 0.03});
    return EncodeWav(s.finish(0.25));
}

} // namespace Assets::Sounds
