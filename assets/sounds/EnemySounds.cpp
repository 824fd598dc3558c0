// Enemy shots and the pop of a destroyed enemy. Many can sound in one step, so they stay short
// and sit below the player's own sounds.
#include "assets/Dsp.h"
#include "assets/Wav.h"
#include "assets/sounds/Sounds.h"

namespace Assets::Sounds {
namespace {

// Each sound is built from layers: a Sfx is opened with a fixed length, Tone and Noise layers are
// added to it, and finish turns the mix into the float samples that EncodeWav packs into the
// returned bytes. Shot picks the recipe by number and EnemyShot encodes its result, while Vanish
// does both steps itself. No layer runs past the length given to its Sfx, so a longer layer needs
// a longer Sfx too. Nothing is shared between calls, and saturate, where used, comes after the
// last add and before finish.
std::vector<float> Shot(int number) {
    switch (number) {
    // The braces around each case are required: every case declares its own s, and C++ forbids a
    // switch from jumping past an initialised variable that is still in scope.
    case 1: { // rings and fans: a bright "pew"
        Sfx s(0.16);
        s.add(Tone{.start = 0.0,
                   .length = 0.16,
                   .from = 1100,
                   .to = 420,
                   .wave = Wave::Triangle,
                   .amp = 1.0,
                   .attack = 0.001,
                   .decay = 0.05});
        // An overtone at twice the main tone's start and end pitches (2200 to 840 against 1100 to
        // 420). It is shorter and decays sooner, so the brightness sits at the front and the plain
        // tone is left to finish.
        s.add(Tone{.start = 0.0,
                   .length = 0.1,
                   .from = 2200,
                   .to = 840,
                   .wave = Wave::Sine,
                   .amp = 0.2,
                   .attack = 0.001,
                   .decay = 0.03});
        return s.finish(0.42);
    }
    case 2: { // aimed shots, the most common: soft and round
        Sfx s(0.11);
        s.add(Tone{.start = 0.0,
                   .length = 0.11,
                   .from = 760,
                   .to = 340,
                   .wave = Wave::Sine,
                   .amp = 1.0,
                   .attack = 0.001,
                   .decay = 0.035});
        // Covers only the first 0.02 of the 0.11, giving the round tone a small edge at its start.
        // The Noise seeds in this switch equal their case numbers, so no two shots share a seed.
        s.add(Noise{.start = 0.0,
                    .length = 0.02,
                    .amp = 0.3,
                    .attack = 0.0005,
                    .decay = 0.006,
                    .lowFrom = 6000,
                    .lowTo = 3000,
                    .high = 1500,
                    .seed = 2});
        return s.finish(0.38);
    }
    case 3: { // streams and rain: a duller square blip
        Sfx s(0.14);
        s.add(Tone{.start = 0.0,
                   .length = 0.14,
                   .from = 520,
                   .to = 240,
                   .wave = Wave::Square,
                   .amp = 0.5,
                   .attack = 0.001,
                   .decay = 0.04});
        // Ends at 0.06, well before the square tone's 0.14, so the grit marks the onset and the
        // tail is tone alone.
        s.add(Noise{.start = 0.0,
                    .length = 0.06,
                    .amp = 0.4,
                    .attack = 0.001,
                    .decay = 0.02,
                    .lowFrom = 3000,
                    .lowTo = 900,
                    .high = 300,
                    .seed = 3});
        return s.finish(0.34);
    }
    case 4: { // bursts: a puff with a drop
        Sfx s(0.2);
        s.add(Noise{.start = 0.0,
                    .length = 0.2,
                    .amp = 1.0,
                    .attack = 0.001,
                    .decay = 0.05,
                    .lowFrom = 5000,
                    .lowTo = 800,
                    .high = 200,
                    .seed = 4});
        // The pitch falls from 420 to 140, a third of where it began, beneath the louder noise.
        // This is the drop; without it only the puff would remain.
        s.add(Tone{.start = 0.0,
                   .length = 0.18,
                   .from = 420,
                   .to = 140,
                   .wave = Wave::Sine,
                   .amp = 0.8,
                   .attack = 0.001,
                   .decay = 0.06});
        return s.finish(0.42);
    }
    case 6: { // a laser firing
        Sfx s(0.45);
        s.add(Tone{.start = 0.0,
                   .length = 0.45,
                   .from = 1300,
                   .to = 300,
                   .wave = Wave::Saw,
                   .amp = 0.5,
                   .attack = 0.004,
                   .decay = 0.18,
                   .vibratoHz = 22.0,
                   .vibratoDepth = 0.3});
        // Slightly detuned from the saw above: the pitches start 10 apart (1300 and 1310) and end
        // 2 apart (300 and 302), so the two beat against each other, more slowly as they fall.
        // Only the saw has vibrato, which makes the gap waver as well. Equal pitches would lose
        // this roughness.
        s.add(Tone{.start = 0.0,
                   .length = 0.45,
                   .from = 1310,
                   .to = 302,
                   .wave = Wave::Square,
                   .amp = 0.25,
                   .attack = 0.004,
                   .decay = 0.15});
        return s.finish(0.42);
    }
    case 7: { // big rings and laser bodies: a low whoom
        Sfx s(0.42);
        // The attacks here, 0.006 and 0.01, are several times the 0.001 of the numbered shots
        // above other than the laser, so the sound swells in instead of clicking.
        s.add(Tone{.start = 0.0,
                   .length = 0.42,
                   .from = 320,
                   .to = 95,
                   .wave = Wave::Sine,
                   .amp = 1.0,
                   .attack = 0.006,
                   .decay = 0.15});
        s.add(Noise{.start = 0.0,
                    .length = 0.4,
                    .amp = 0.7,
                    .attack = 0.01,
                    .decay = 0.12,
                    .lowFrom = 1500,
                    .lowTo = 400,
                    .high = 120,
                    .seed = 7});
        return s.finish(0.5);
    }
    case 10: { // a laser going live: a rising buzz
        Sfx s(0.42);
        s.add(Tone{.start = 0.0,
                   .length = 0.42,
                   .from = 140,
                   .to = 620,
                   .wave = Wave::Saw,
                   .amp = 0.6,
                   .attack = 0.01,
                   .decay = 0.2});
        // A near copy of the first saw, 1 apart at the start (140 and 141) and 6 apart at the end
        // (620 and 626). The beating therefore quickens as the pitch climbs, which gives the buzz
        // its growing urgency. Keep the pair's other settings equal so that neither saw dominates.
        s.add(Tone{.start = 0.0,
                   .length = 0.42,
                   .from = 141,
                   .to = 626,
                   .wave = Wave::Saw,
                   .amp = 0.6,
                   .attack = 0.01,
                   .decay = 0.2});
        return s.finish(0.4);
    }
    case 11: { // placing and arming: can repeat every step, so barely a tick
        Sfx s(0.018);
        s.add(Tone{.start = 0.0,
                   .length = 0.018,
                   .from = 2400,
                   .to = 2000,
                   .wave = Wave::Sine,
                   .amp = 1.0,
                   .attack = 0.0005,
                   .decay = 0.005});
        // The lowest finish value in the switch, 0.16 against 0.34 to 0.55 for the others, to suit
        // a sound that can repeat every step.
        return s.finish(0.16);
    }
    case 16: { // a burst of bullets
        Sfx s(0.36);
        s.add(Noise{.start = 0.0,
                    .length = 0.36,
                    .amp = 1.2,
                    .attack = 0.001,
                    .decay = 0.09,
                    .lowFrom = 7000,
                    .lowTo = 400,
                    .high = 60,
                    .seed = 16});
        s.add(Tone{.start = 0.0,
                   .length = 0.3,
                   .from = 240,
                   .to = 55,
                   .wave = Wave::Sine,
                   .amp = 1.0,
                   .attack = 0.001,
                   .decay = 0.09});
        // Applied once both layers are in, so the noise and the low tone are distorted together as
        // one mix. Calling it before an add would leave that layer out.
        s.saturate(1.4);
        return s.finish(0.55);
    }
    }
    // Reached by numbers with no case, such as 5, 8 or 12, since every case returns. The caller
    // still gets a short clip, with no layers added, and the function never runs off its end
    // without a value.
    Sfx s(0.05);
    return s.finish(0.1);
}

} // namespace

// Accepts any number: one without a recipe is encoded like the rest, so callers get no sign that
// it was unknown.
Bytes EnemyShot(int number) {
    return EncodeWav(Shot(number));
}

// Every few steps in the boss finales: a short crunchy pop.
Bytes Vanish() {
    Sfx s(0.26);
    s.add(Noise{.start = 0.0,
                .length = 0.26,
                .amp = 1.2,
                .attack = 0.001,
                .decay = 0.06,
                .lowFrom = 6000,
                .lowTo = 500,
                .high = 80,
                .seed = 105});
    s.add(Tone{.start = 0.0,
               .length = 0.22,
               .from = 330,
               .to = 75,
               .wave = Wave::Sine,
               .amp = 0.9,
               .attack = 0.001,
               .decay = 0.07});
    // A brief bright layer, 0.08 of the 0.26, that sharpens the onset while the noise and the
    // falling low tone carry the body.
    s.add(Tone{.start = 0.0,
               .length = 0.08,
               .from = 1200,
               .to = 500,
               .wave = Wave::Triangle,
               .amp = 0.25,
               .attack = 0.001,
               .decay = 0.02});
    // Follows all three layers so that the crunch comes from their sum, and precedes finish, which
    // takes the finished mix.
    s.saturate(1.3);
    return EncodeWav(s.finish(0.5));
}

} // namespace Assets::Sounds
