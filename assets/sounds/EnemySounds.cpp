// Enemy shots and the pop of a destroyed enemy. Many can sound in one step, so they stay short
// and sit below the player's own sounds.
#include "assets/Dsp.h"
#include "assets/Wav.h"
#include "assets/sounds/Sounds.h"

namespace Assets::Sounds {
namespace {

std::vector<float> Shot(int number) {
    switch (number) {
    case 1: { // rings and fans: a bright "pew"
        Sfx s(0.16);
        s.add(Tone{0.0, 0.16, 1100, 420, Wave::Triangle, 1.0, 0.001, 0.05});
        s.add(Tone{0.0, 0.1, 2200, 840, Wave::Sine, 0.2, 0.001, 0.03});
        return s.finish(0.42);
    }
    case 2: { // aimed shots, the most common: soft and round
        Sfx s(0.11);
        s.add(Tone{0.0, 0.11, 760, 340, Wave::Sine, 1.0, 0.001, 0.035});
        s.add(Noise{0.0, 0.02, 0.3, 0.0005, 0.006, 6000, 3000, 1500, 2});
        return s.finish(0.38);
    }
    case 3: { // streams and rain: a duller square blip
        Sfx s(0.14);
        s.add(Tone{0.0, 0.14, 520, 240, Wave::Square, 0.5, 0.001, 0.04});
        s.add(Noise{0.0, 0.06, 0.4, 0.001, 0.02, 3000, 900, 300, 3});
        return s.finish(0.34);
    }
    case 4: { // bursts: a puff with a drop
        Sfx s(0.2);
        s.add(Noise{0.0, 0.2, 1.0, 0.001, 0.05, 5000, 800, 200, 4});
        s.add(Tone{0.0, 0.18, 420, 140, Wave::Sine, 0.8, 0.001, 0.06});
        return s.finish(0.42);
    }
    case 6: { // a laser firing
        Sfx s(0.45);
        s.add(Tone{0.0, 0.45, 1300, 300, Wave::Saw, 0.5, 0.004, 0.18, 22.0, 0.3});
        s.add(Tone{0.0, 0.45, 1310, 302, Wave::Square, 0.25, 0.004, 0.15});
        return s.finish(0.42);
    }
    case 7: { // big rings and laser bodies: a low whoom
        Sfx s(0.42);
        s.add(Tone{0.0, 0.42, 320, 95, Wave::Sine, 1.0, 0.006, 0.15});
        s.add(Noise{0.0, 0.4, 0.7, 0.01, 0.12, 1500, 400, 120, 7});
        return s.finish(0.5);
    }
    case 10: { // a laser going live: a rising buzz
        Sfx s(0.42);
        s.add(Tone{0.0, 0.42, 140, 620, Wave::Saw, 0.6, 0.01, 0.2});
        s.add(Tone{0.0, 0.42, 141, 626, Wave::Saw, 0.6, 0.01, 0.2});
        return s.finish(0.4);
    }
    case 11: { // placing and arming: can repeat every step, so barely a tick
        Sfx s(0.018);
        s.add(Tone{0.0, 0.018, 2400, 2000, Wave::Sine, 1.0, 0.0005, 0.005});
        return s.finish(0.16);
    }
    case 16: { // a burst of bullets
        Sfx s(0.36);
        s.add(Noise{0.0, 0.36, 1.2, 0.001, 0.09, 7000, 400, 60, 16});
        s.add(Tone{0.0, 0.3, 240, 55, Wave::Sine, 1.0, 0.001, 0.09});
        s.saturate(1.4);
        return s.finish(0.55);
    }
    }
    Sfx s(0.05);
    return s.finish(0.1);
}

} // namespace

Bytes EnemyShot(int number) {
    return EncodeWav(Shot(number));
}

// Every few steps in the boss finales: a short crunchy pop.
Bytes Vanish() {
    Sfx s(0.26);
    s.add(Noise{0.0, 0.26, 1.2, 0.001, 0.06, 6000, 500, 80, 105});
    s.add(Tone{0.0, 0.22, 330, 75, Wave::Sine, 0.9, 0.001, 0.07});
    s.add(Tone{0.0, 0.08, 1200, 500, Wave::Triangle, 0.25, 0.001, 0.02});
    s.saturate(1.3);
    return EncodeWav(s.finish(0.5));
}

} // namespace Assets::Sounds
