// The score notation: timing, pitches, drums, repeats, chords that parts follow, the form, and
// the errors that stop a build with the line number.
#include <gtest/gtest.h>

#include <algorithm>

#include "assets/Score.h"

namespace Assets {
namespace {

// Picks one channel's notes and orders them by beat, then by key, so the tests can index them
// without relying on the order in which the parser emits them. Notes of a chord share a beat and
// come out lowest first.
std::vector<Note> NotesOf(const Song& s, int channel) {
    std::vector<Note> out;
    for (const Note& n : s.notes) {
        if (n.channel == channel) out.push_back(n);
    }
    std::sort(out.begin(), out.end(), [](const Note& a, const Note& b) {
        return a.beat != b.beat ? a.beat < b.beat : a.key < b.key;
    });
    return out;
}

TEST(Score, NotesDurationsTiesAndAccents) {
    // A note without a duration takes the one before it: eb4 is an eighth like d#4, so it starts
    // at 1.5 and g4 at 2. In the second bar the dotted quarter lasts 1.5 beats, which puts bb4 at
    // 5.5.
    Song s = ParseScore(R"(
tempo 120
beats 4
part lead program 81 velocity 80 gate 0.5
section A
  lead: c4:4 d#4:8 eb4 g4:2 | a4:4. bb4:8 ~:2 | c5:4^ r c#5' r |
form A
)");
    EXPECT_DOUBLE_EQ(s.lengthBeats, 12);
    std::vector<Note> n = NotesOf(s, 0);
    ASSERT_EQ(n.size(), 8u);
    const int keys[] = {60, 63, 63, 67, 69, 70, 72, 73};
    const double beats[] = {0, 1, 1.5, 2, 4, 5.5, 8, 10};
    for (int i = 0; i < 8; ++i) {
        EXPECT_EQ(n[i].key, keys[i]) << "note " << i;
        EXPECT_DOUBLE_EQ(n[i].beat, beats[i]) << "note " << i;
    }
    EXPECT_DOUBLE_EQ(n[5].length, 2.5 * 0.5) << "the tie adds a half note before the gate";
    // Both marks work from the part's velocity of 80: ^ adds 20 and ' takes 20 away.
    EXPECT_EQ(n[6].velocity, 100);
    EXPECT_EQ(n[7].velocity, 60);
}

TEST(Score, GroupsRepeatsAndShortLinesFillTheSection) {
    // The bass line sets the section to four bars of four beats, and the form plays it twice, the
    // second time two semitones up. The bar sign % repeats the bar before it, so the first pass
    // gives 36 38 36 38 40 40.
    Song s = ParseScore(R"(
part drums drums
part bass program 34
section A
  drums: (k:8 h)x4 |
  bass:  c2:2 d2 | % | e2:1 | % |
form A A+2
)");
    EXPECT_DOUBLE_EQ(s.lengthBeats, 32);
    // Drums sit on channel 9 and use up no melodic channel: the bass, though declared second, is
    // on channel 0.
    std::vector<Note> d = NotesOf(s, 9);
    ASSERT_EQ(d.size(), 64u) << "a one-bar drum line repeats over both four-bar passes";
    EXPECT_EQ(d[0].key, 36);
    EXPECT_EQ(d[1].key, 42);
    // Eight hits a bar over four bars make 32 a pass, so index 32 is the first hit of the
    // transposed pass.
    EXPECT_EQ(d[16 * 2].key, 36) << "drums are not transposed";
    std::vector<Note> b = NotesOf(s, 0);
    const int keys[] = {36, 38, 36, 38, 40, 40, 38, 40, 38, 40, 42, 42};
    ASSERT_EQ(b.size(), 12u);
    for (int i = 0; i < 12; ++i)
        EXPECT_EQ(b[i].key, keys[i]) << "bass note " << i;
}

TEST(Score, FollowingPartsPlayTheChordLine) {
    // Melodic channels follow the order of the part lines, from pad on 0 to mute on 3.
    Song s = ParseScore(R"(
part pad  program 90 octave 3 follow block
part arp  program 47 octave 4 follow arp 8
part bass program 34 octave 2 follow octaves 4
part mute program 1 follow block
section A
  chords: Am | C/E
  mute: r:1
form A
)");
    std::vector<Note> pad = NotesOf(s, 0);
    ASSERT_EQ(pad.size(), 6u);
    EXPECT_EQ(pad[0].key, 57); // A3 C4 E4: the window starts at F3
    EXPECT_EQ(pad[1].key, 60);
    EXPECT_EQ(pad[2].key, 64);
    // Eight notes a bar climb the chord from the window's start at F4: A4 C5 E5, then A5 an octave
    // above the first, and round again.
    std::vector<Note> arp = NotesOf(s, 1);
    ASSERT_EQ(arp.size(), 16u);
    const int up[] = {69, 72, 76, 81, 69, 72, 76, 81};
    for (int i = 0; i < 8; ++i)
        EXPECT_EQ(arp[i].key, up[i]) << "arp note " << i;
    // Four notes a bar alternate the chord's bass with its octave, so index 4 opens the C/E bar.
    std::vector<Note> bass = NotesOf(s, 2);
    ASSERT_EQ(bass.size(), 8u);
    EXPECT_EQ(bass[0].key, 45);
    EXPECT_EQ(bass[1].key, 57);
    EXPECT_EQ(bass[4].key, 40) << "the slash chord puts E in the bass";
    // A written line takes the place of the followed chords, even when it holds nothing but a
    // rest.
    EXPECT_TRUE(NotesOf(s, 3).empty());
}

TEST(Score, ChordSymbols) {
    struct Case {
        const char* symbol;
        std::vector<int> tones;
        int bass;
    };
    // Tones are pitch classes with C as 0, listed from the root up and wrapped at 12, not sorted:
    // F#m7 is 6, 9, 13, 16 and so 6, 9, 1, 4. A slash changes the bass alone. A symbol that cannot
    // be read gives no tones.
    const Case cases[] = {
        {"C", {0, 4, 7}, 0},           {"Am", {9, 0, 4}, 9}, {"F#m7", {6, 9, 1, 4}, 6},
        {"Bbmaj7", {10, 2, 5, 9}, 10}, {"D5", {2, 9}, 2},    {"C/E", {0, 4, 7}, 4},
        {"A7sus4", {9, 2, 4, 7}, 9},   {"Cx", {}, 0},        {"H", {}, 0},
    };
    for (const Case& c : cases) {
        int bass = 0;
        std::vector<int> tones = ChordTones(c.symbol, &bass);
        EXPECT_EQ(tones, c.tones) << c.symbol;
        // The bass is compared just for symbols that were understood; the 0 in the other rows is a
        // filler.
        if (!c.tones.empty()) {
            EXPECT_EQ(bass, c.bass) << c.symbol;
        }
    }
}

TEST(Score, MistakesNameTheirLine) {
    struct Case {
        const char* name;
        const char* text;
        const char* line;
    };
    const Case cases[] = {
        {"bar too long", "part a\nsection A\n  a: c4:2 c4 c4 |\nform A\n", "line 2"},
        {"unknown note", "part a\nsection A\n  a: h4:1\nform A\n", "line 2"},
        {"unknown part", "part a\nsection A\n  b: c4:1\nform A\n", "line 3"},
        {"unknown section", "part a\nsection A\n  a: c4:1\nform A B\n", "line 4"},
        {"no form", "part a\nsection A\n  a: c4:1\n", "line 3"},
        {"bad duration", "part a\nsection A\n  a: c4:3\nform A\n", "line 2"},
        {"open group", "part a\nsection A\n  a: ( c4:1\nform A\n", "line 3"},
        {"uneven fill", "part a\npart b\nsection A\n  a: c4:1 | c4 | c4\n  b: c4:1 | c4\nform A\n",
         "line 3"},
        {"arp without division", "part a follow arp\n", "line 1"},
        {"tie first", "part a\nsection A\n  a: ~:1\nform A\n", "line 2"},
    };
    for (const Case& c : cases) {
        try {
            // Returning normally is itself a failure. It is recorded without ending the test, so
            // the remaining cases still run.
            ParseScore(c.text);
            ADD_FAILURE() << c.name << ": no error";
        } catch (const ScoreError& e) {
            EXPECT_NE(std::string(e.what()).find(c.line), std::string::npos)
                << c.name << ": " << e.what();
        }
    }
}

TEST(Score, SharpsAreNotComments) {
    // The # inside c#4 raises the note, 60 + 1 = 61, while the # standing after a space starts a
    // comment, on a part line as well as on a note line.
    Song s = ParseScore("part a # the lead\nsection A\n  a: c#4:1 # held\nform A\n");
    ASSERT_EQ(s.notes.size(), 1u);
    EXPECT_EQ(s.notes[0].key, 61);
}

} // namespace
} // namespace Assets
