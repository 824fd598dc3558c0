// The player's shot, death, barrier and the three bombs.
#include "assets/Dsp.h"
#include "assets/Wav.h"
#include "assets/sounds/Sounds.h"

namespace Assets::Sounds {

// Fires every five steps while the button is held: soft, dull and very short.
Bytes PlayerShot() {
    // Both layers fit the 0.06 given to Sfx: the noise fills it and the tone stops at 0.04. Their
    // decays of 0.014 and 0.012 are far shorter than their lengths, which keeps the sound short.
    Sfx s(0.06);
    s.add(Noise{.start = 0.0,
                .length = 0.06,
                .amp = 1.0,
                .attack = 0.001,
                .decay = 0.014,
                .lowFrom = 5000,
                .lowTo = 1800,
                .high = 600,
                .seed = 7});
    s.add(Tone{.start = 0.0,
               .length = 0.04,
               .from = 1400,
               .to = 700,
               .wave = Wave::Sine,
               .amp = 0.35,
               .attack = 0.001,
               .decay = 0.012});
    // The other sounds here pass 0.55 to 0.8 to finish. This much smaller value suits a sound that
    // repeats for as long as the button is held.
    return EncodeWav(s.finish(0.24));
}

Bytes PlayerDeath() {
    Sfx s(0.8);
    s.add(Tone{.start = 0.0,
               .length = 0.7,
               .from = 900,
               .to = 60,
               .wave = Wave::Saw,
               .amp = 0.5,
               .attack = 0.002,
               .decay = 0.25});
    // Starts 6 above the saw and ends 1 above it, 906 against 900 and 61 against 60. The near miss
    // makes the two beat against each other, more slowly as they fall.
    s.add(Tone{.start = 0.0,
               .length = 0.7,
               .from = 906,
               .to = 61,
               .wave = Wave::Square,
               .amp = 0.3,
               .attack = 0.002,
               .decay = 0.2});
    // The noise is the longest layer: the tones stop at 0.7 and 0.5, so it alone fills the last
    // tenth of the 0.8. Its seed, 85, is also this sound's member number in MakeSound.
    s.add(Noise{.start = 0.0,
                .length = 0.8,
                .amp = 1.2,
                .attack = 0.002,
                .decay = 0.22,
                .lowFrom = 9000,
                .lowTo = 400,
                .high = 40,
                .seed = 85});
    s.add(Tone{.start = 0.0,
               .length = 0.5,
               .from = 120,
               .to = 40,
               .wave = Wave::Sine,
               .amp = 0.9,
               .attack = 0.002,
               .decay = 0.2});
    // Comes after the last add so that it shapes the four layers together. Saturating is not
    // linear, so a layer added later would miss it.
    s.saturate(1.6);
    return EncodeWav(s.finish(0.8));
}

Bytes BarrierUp() {
    Sfx s(0.7);
    // The loop bound below repeats this array's size, so the two must change together.
    const double chord[3] = {523.3, 659.3, 987.8};
    for (int i = 0; i < 3; ++i) {
        // Each note enters 0.04 after the one before and is shorter by the same amount, so all
        // three end at 0.7. Each glides up from three quarters of its pitch, the first from about
        // 392.5 to 523.3.
        s.add(Tone{.start = 0.04 * i,
                   .length = 0.7 - 0.04 * i,
                   .from = chord[i] * 0.75,
                   .to = chord[i],
                   .wave = Wave::Sine,
                   .amp = 0.5,
                   .attack = 0.05,
                   .decay = 0.3,
                   .vibratoHz = 7.0,
                   .vibratoDepth = 0.15});
        // An octave above the tones, 1046.6 for the first. The bells start at 0.1, 0.15 and 0.2,
        // after the last tone has entered at 0.08, and they too end at 0.7.
        s.add(Bell{.start = 0.1 + 0.05 * i,
                   .length = 0.6 - 0.05 * i,
                   .freq = chord[i] * 2,
                   .ratio = 1.5,
                   .index = 1.0,
                   .amp = 0.18,
                   .decay = 0.2});
    }
    return EncodeWav(s.finish(0.6));
}

Bytes BarrierBreak() {
    Sfx s(0.7);
    s.add(Noise{.start = 0.0,
                .length = 0.35,
                .amp = 1.2,
                .attack = 0.001,
                .decay = 0.08,
                .lowFrom = 14000,
                .lowTo = 5000,
                .high = 2500,
                .seed = 76});
    const double shards[4] = {2093, 2637, 3136, 3729};
    for (int i = 0; i < 4; ++i) {
        // The last bell starts at 0.045 and ends at 0.645, inside the 0.7 of the whole sound. The
        // ratio grows from 2.7 to 3.6, so no two bells share one.
        s.add(Bell{.start = 0.015 * i,
                   .length = 0.6,
                   .freq = shards[i],
                   .ratio = 2.7 + 0.3 * i,
                   .index = 1.5,
                   .amp = 0.3,
                   .decay = 0.12});
    }
    // Gives the break some weight below the noise and the bells, whose lowest pitch is 2093.
    s.add(Tone{.start = 0.0,
               .length = 0.5,
               .from = 300,
               .to = 80,
               .wave = Wave::Sine,
               .amp = 0.6,
               .attack = 0.002,
               .decay = 0.15});
    return EncodeWav(s.finish(0.7));
}

Bytes BarrierEnd() {
    Sfx s(0.65);
    // Falls by an octave in all, from 1174.7 to 587.3.
    const double notes[3] = {1174.7, 880.0, 587.3};
    for (int i = 0; i < 3; ++i) {
        // The start moves on by 0.09 a note and the length shrinks to match, so every bell ends at
        // 0.65.
        s.add(Bell{.start = 0.09 * i,
                   .length = 0.65 - 0.09 * i,
                   .freq = notes[i],
                   .ratio = 2.0,
                   .index = 1.0,
                   .amp = 0.4,
                   .decay = 0.15});
        // Doubles the bell at the same pitch, with from equal to to so that it doesn't glide.
        // These tones end at 0.5. The third is 0.32 long, and a seventh note at this spacing would
        // get a negative length.
        s.add(Tone{.start = 0.09 * i,
                   .length = 0.5 - 0.09 * i,
                   .from = notes[i],
                   .to = notes[i],
                   .wave = Wave::Sine,
                   .amp = 0.4,
                   .attack = 0.002,
                   .decay = 0.12});
    }
    return EncodeWav(s.finish(0.55));
}

// Ship 0: a swirl of seeking orbs.
Bytes BombOrbs() {
    Sfx s(1.0);
    // The attack of 0.15 is the slowest in this file, so the noise swells instead of striking,
    // while its low value climbs from 600 to 6000.
    s.add(Noise{.start = 0.0,
                .length = 1.0,
                .amp = 1.0,
                .attack = 0.15,
                .decay = 0.35,
                .lowFrom = 600,
                .lowTo = 6000,
                .high = 200,
                .seed = 78});
    for (int i = 0; i < 4; ++i) {
        // Gives 300, 375, 450 and 525. Each tone rises to three times its start, which keeps the
        // intervals between the four the same at both ends.
        double f = 300 * (1 + 0.25 * i);
        s.add(Tone{.start = 0.05 * i,
                   .length = 0.9,
                   .from = f,
                   .to = f * 3,
                   .wave = Wave::Triangle,
                   .amp = 0.25,
                   .attack = 0.05,
                   .decay = 0.3,
                   .vibratoHz = 9.0,
                   .vibratoDepth = 0.4});
    }
    s.add(Tone{.start = 0.0,
               .length = 0.6,
               .from = 110,
               .to = 45,
               .wave = Wave::Sine,
               .amp = 0.8,
               .attack = 0.005,
               .decay = 0.25});
    return EncodeWav(s.finish(0.8));
}

// Ship 1: a bright rising sweep.
Bytes BombTriangle() {
    Sfx s(0.95);
    s.add(Tone{.start = 0.0,
               .length = 0.9,
               .from = 180,
               .to = 1400,
               .wave = Wave::Saw,
               .amp = 0.35,
               .attack = 0.01,
               .decay = 0.35});
    // A second saw just above the first: 1.5 apart at the start and 12 at the end, so the beating
    // gets faster as the sweep rises.
    s.add(Tone{.start = 0.0,
               .length = 0.9,
               .from = 181.5,
               .to = 1412,
               .wave = Wave::Saw,
               .amp = 0.35,
               .attack = 0.01,
               .decay = 0.35});
    s.add(Noise{.start = 0.0,
                .length = 0.95,
                .amp = 0.8,
                .attack = 0.02,
                .decay = 0.3,
                .lowFrom = 2000,
                .lowTo = 12000,
                .high = 800,
                .seed = 79});
    // Falls while everything else rises, which keeps a low end under the sweep.
    s.add(Tone{.start = 0.0,
               .length = 0.5,
               .from = 90,
               .to = 40,
               .wave = Wave::Sine,
               .amp = 0.7,
               .attack = 0.004,
               .decay = 0.2});
    s.saturate(1.3);
    return EncodeWav(s.finish(0.78));
}

// Ship 2: a deep pulse that spreads outwards.
Bytes BombCircle() {
    Sfx s(1.0);
    s.add(Tone{.start = 0.0,
               .length = 1.0,
               .from = 95,
               .to = 32,
               .wave = Wave::Sine,
               .amp = 1.0,
               .attack = 0.004,
               .decay = 0.4});
    // Both ends are exactly twice those of the sine above, 190 to 95 and 64 to 32, so the two
    // layers start and end an octave apart.
    s.add(Tone{.start = 0.0,
               .length = 0.8,
               .from = 190,
               .to = 64,
               .wave = Wave::Triangle,
               .amp = 0.4,
               .attack = 0.004,
               .decay = 0.25});
    s.add(Noise{.start = 0.0,
                .length = 1.0,
                .amp = 1.0,
                .attack = 0.004,
                .decay = 0.35,
                .lowFrom = 3000,
                .lowTo = 300,
                .high = 30,
                .seed = 80});
    // Applied to the finished mix, before finish, as in PlayerDeath and BombTriangle.
    s.saturate(1.5);
    return EncodeWav(s.finish(0.8));
}

} // namespace Assets::Sounds
