// Our text score notation and its reader: tempo, parts (General MIDI programs), sections of bars,
// chord lines that accompanying parts follow, and the form that strings the sections together.
#pragma once

#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

namespace Assets {

struct ScoreError : std::runtime_error {
    using std::runtime_error::runtime_error;
};

// How a part plays the section's chord line when it has no notes of its own there.
enum class FollowStyle { None, Block, Arp, UpDown, Bass, Octaves, Stab };

struct Part {
    std::string name;
    int channel = 0;
    int program = 1; // General MIDI, 1-based; for drums the kit
    bool drums = false;
    int volume = 100, pan = 64, reverb = 40, chorus = 0;
    int velocity = 90;
    double gate = 0.92; // fraction of each note's length that sounds
    int octave = 4;     // register of followed chords
    FollowStyle follow = FollowStyle::None;
    int division = 0; // notes per whole bar of 4 beats for Arp, UpDown, Octaves, Stab, Bass
};

struct Note {
    double beat;   // start, in quarter-note beats from the loop start
    double length; // sounding length in beats
    int channel;
    int key;
    int velocity;
};

struct Song {
    std::string title;
    double tempo = 120;
    int beatsPerBar = 4;
    double lengthBeats = 0; // one loop
    double reverbRoom = 0.6, reverbDamp = 0.4, reverbWidth = 0.8, reverbLevel = 0.6;
    std::vector<Part> parts;
    std::vector<Note> notes;
};

// Throws ScoreError naming the line for anything it cannot read or that does not add up.
Song ParseScore(std::string_view text);

// Pitch classes of a chord symbol such as "Am", "F#m7", "Bbmaj7", "C/E"; bass pitch class out.
std::vector<int> ChordTones(std::string_view symbol, int* bassPitchClass);

} // namespace Assets
