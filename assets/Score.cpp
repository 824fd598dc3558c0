/*
 * Parses a line-based text score into a Song whose notes carry absolute beats, channels, keys and
 * velocities. Directives are handled in file order: parts and sections are declared first, and
 * section lines are stored as expanded tokens. A form line then turns each named section into
 * notes at the current song length, which doubles as the write position. Parts without a written
 * line can derive their notes from the section's chords. Errors end the parse with an exception
 * that names a line.
 */
#include "assets/Score.h"

#include <algorithm>
#include <cctype>
#include <cmath>
#include <map>
#include <sstream>

namespace Assets {
namespace {

// Tolerance in beats: triplet lengths such as 1/3 are not exact in binary, so sums of them only
// come close to a bar.
constexpr double kEps = 1e-6;

// One step of a part line, timed in beats from the start of that line. Each accent step is worth
// 20 velocity in emit.
struct Item {
    double start = 0, length = 0;
    std::vector<int> keys; // empty: rest
    int accent = 0;
};

struct ChordItem {
    double start = 0, length = 0;
    std::vector<int> tones; // pitch classes; empty: no chord
    int bass = 0;
};

// Holds tokens, not notes: they are read anew whenever the form places the section. Errors found
// then report the line of the section directive.
struct Section {
    std::string name;
    int line = 0;
    std::map<std::string, std::vector<std::string>> parts;
    std::vector<std::string> chords;
};

[[noreturn]] void Fail(int line, const std::string& what) {
    throw ScoreError("score line " + std::to_string(line) + ": " + what);
}

// A comment runs from a '#' that starts a word to the line end ("c#5" is a note).
std::string StripComment(const std::string& line) {
    for (std::size_t i = 0; i < line.size(); ++i) {
        if (line[i] == '#' && (i == 0 || std::isspace(static_cast<unsigned char>(line[i - 1])))) {
            return line.substr(0, i);
        }
    }
    return line;
}

// Splits on white space; "(" and ")xN" are separated from the tokens they touch.
std::vector<std::string> Tokens(std::string_view text) {
    std::vector<std::string> out;
    std::istringstream in{std::string(text)};
    std::string t;
    while (in >> t) {
        // Stops at a single character so that a lone "(" is still pushed below as its own token.
        while (t.size() > 1 && t[0] == '(') {
            out.push_back("(");
            t.erase(0, 1);
        }
        // "c4)x2" becomes "c4" and ")x2", so the repeat count stays attached to its bracket.
        std::size_t close = t.find(')');
        if (close != std::string::npos && close > 0) {
            out.push_back(t.substr(0, close));
            t.erase(0, close);
        }
        out.push_back(t);
    }
    return out;
}

// The whole string has to be a number, so "4x" fails. A leading sign is accepted, which the
// transpositions in the form rely on.
int ParseInt(const std::string& s, int line) {
    try {
        std::size_t used = 0;
        int v = std::stoi(s, &used);
        if (used == s.size()) return v;
    } catch (const std::exception&) {
    }
    Fail(line, "not a number: " + s);
}

double ParseNumber(const std::string& s, int line) {
    try {
        std::size_t used = 0;
        double v = std::stod(s, &used);
        if (used == s.size()) return v;
    } catch (const std::exception&) {
    }
    Fail(line, "not a number: " + s);
}

// Expands "( ... )xN" groups and "%" (the previous bar again).
std::vector<std::string> Expand(const std::vector<std::string>& toks, std::size_t& i, int line,
                                bool inner, int* repeat) {
    std::vector<std::string> out;
    // The index i is shared with the nested calls, so after a group the outer call carries on just
    // past its closing bracket.
    while (i < toks.size()) {
        const std::string& t = toks[i++];
        if (t == "(") {
            // Filled in by the nested call when it meets the closing bracket. A count of 0 drops
            // the group.
            int n = 1;
            std::vector<std::string> group = Expand(toks, i, line, true, &n);
            for (int k = 0; k < n; ++k)
                out.insert(out.end(), group.begin(), group.end());
        } else if (t[0] == ')') {
            if (!inner) Fail(line, "')' without '('");
            *repeat = t.size() > 2 && t[1] == 'x' ? ParseInt(t.substr(2), line) : 1;
            return out;
        } else if (t == "%") {
            // Searching backwards finds the last bar line and the one before it, or the start. In
            // "a | b | %" the copied bar is "b". Only this call's own output is searched, so a "%"
            // inside a group cannot reach a bar before the bracket.
            auto end = std::find(out.rbegin(), out.rend(), "|");
            if (end == out.rend()) Fail(line, "'%' without a bar before it");
            auto begin = std::find(end + 1, out.rend(), "|");
            // A separate copy is needed because a vector must not insert a range of itself.
            std::vector<std::string> bar(begin.base(), end.base() - 1);
            out.insert(out.end(), bar.begin(), bar.end());
        } else {
            out.push_back(t);
        }
    }
    if (inner) Fail(line, "'(' without ')'");
    return out;
}

// Works on one source line at a time, so a group has to close on the line where it opens.
std::vector<std::string> ExpandLine(const std::vector<std::string>& toks, int line) {
    std::size_t i = 0;
    int unused = 1;
    return Expand(toks, i, line, false, &unused);
}

// Gives beats, with a quarter note as 1. Suffixes are peeled off the end: "8." is 4 / 8 * 1.5 =
// 0.75 and "8t" is 4 / 8 * 2 / 3 = 1/3.
double ParseDuration(const std::string& s, int line) {
    std::string digits = s;
    double factor = 1;
    while (!digits.empty() && (digits.back() == '.' || digits.back() == 't')) {
        factor *= digits.back() == '.' ? 1.5 : 2.0 / 3.0;
        digits.pop_back();
    }
    int n = ParseInt(digits, line);
    if (n != 1 && n != 2 && n != 4 && n != 8 && n != 16 && n != 32) Fail(line, "duration " + s);
    return 4.0 / n * factor;
}

// The letter indexes the table directly, so callers have to check for 'a' to 'g' first.
int PitchClass(char letter) {
    static const int kClass[7] = {9, 11, 0, 2, 4, 5, 7}; // a b c d e f g
    return kClass[letter - 'a'];
}

int ParsePitch(const std::string& s, int line) {
    if (s.size() < 2 || s[0] < 'a' || s[0] > 'g') Fail(line, "not a note: " + s);
    // Not wrapped to 0..11, so an accidental can cross the octave: "cb4" is 60 - 1 = 59, one below
    // "c4".
    int pc = PitchClass(s[0]);
    std::size_t at = 1;
    if (s[at] == '#')
        pc += 1, ++at;
    else if (s[at] == 'b' && at + 1 < s.size())
        pc -= 1, ++at;
    int octave = ParseInt(s.substr(at), line);
    int key = 12 * (octave + 1) + pc;
    if (key < 0 || key > 127) Fail(line, "note out of range: " + s);
    return key;
}

// Keys of the General MIDI percussion map. Only lower case is known here; ReadNotes turns capitals
// into lower case plus an accent.
int DrumKey(char c, int line) {
    switch (c) {
    case 'k':
        return 36; // bass drum
    case 'b':
        return 37; // side stick
    case 's':
        return 38; // snare
    case 'x':
        return 39; // clap
    case 't':
        return 41; // low floor tom
    case 'h':
        return 42; // closed hi-hat
    case 'p':
        return 44; // pedal hi-hat
    case 'm':
        return 45; // low tom
    case 'o':
        return 46; // open hi-hat
    case 'u':
        return 48; // high-mid tom
    case 'c':
        return 49; // crash
    case 'i':
        return 50; // high tom
    case 'y':
        return 51; // ride
    case 'a':
        return 53; // ride bell
    case 'z':
        return 55; // splash
    case 'w':
        return 81; // open triangle
    }
    Fail(line, std::string("unknown drum '") + c + "'");
}

// One part line: notes, rests ("r"), ties ("~"), bar lines checked against the bar length.
std::vector<Item> ReadNotes(const std::vector<std::string>& toks, bool drums, double bar, int line,
                            double* total) {
    std::vector<Item> items;
    // A duration stays in force until the next one: in "c4:8 e4 g4" all three notes last half a
    // beat and start at 0, 0.5 and 1.
    double pos = 0, dur = 1;
    for (const std::string& t : toks) {
        if (t == "|") {
            // Rounding can leave the position just above or just below a whole bar, so a remainder
            // close to 0 or close to the bar length passes.
            double off = std::fmod(pos, bar);
            if (off > kEps && bar - off > kEps) Fail(line, "bar does not add up at '|'");
            continue;
        }
        std::string head = t;
        int accent = 0;
        // Accent marks are taken off before the duration is read, so they come last in a token, as
        // in "c4:8^".
        while (!head.empty() && (head.back() == '^' || head.back() == '\'')) {
            accent += head.back() == '^' ? 1 : -1;
            head.pop_back();
        }
        std::size_t colon = head.find(':');
        if (colon != std::string::npos) {
            dur = ParseDuration(head.substr(colon + 1), line);
            head.erase(colon);
        }
        Item item{pos, dur, {}, accent};
        if (head == "~") {
            // A tie lengthens the previous note instead of adding one: "c4:2 ~:4" is one note of 3
            // beats. Bar lines add no item, so a tie can cross them.
            if (items.empty() || items.back().keys.empty()) Fail(line, "'~' after no note");
            items.back().length += dur;
            pos += dur;
            continue;
        }
        if (head != "r") {
            std::istringstream parts(head);
            std::string one;
            while (std::getline(parts, one, '+')) {
                if (drums) {
                    if (one.size() != 1) Fail(line, "drum names are single letters: " + one);
                    char c = one[0];
                    bool loud = c >= 'A' && c <= 'Z';
                    item.keys.push_back(DrumKey(loud ? char(c - 'A' + 'a') : c, line));
                    // One capital makes the whole hit loud, as in "K+h". Taking the maximum keeps
                    // a stronger accent already given by several "^".
                    if (loud) item.accent = std::max(item.accent, 1);
                } else {
                    item.keys.push_back(ParsePitch(one, line));
                }
            }
        }
        items.push_back(item);
        pos += dur;
    }
    // The last bar is checked even when no "|" closes the line.
    double off = std::fmod(pos, bar);
    if (off > kEps && bar - off > kEps) Fail(line, "line ends inside a bar");
    *total = pos;
    return items;
}

std::vector<ChordItem> ReadChords(const std::vector<std::string>& toks, double bar, int line,
                                  double* total) {
    std::vector<ChordItem> items;
    // A chord lasts a whole bar until a duration is given; after that the duration carries over,
    // as it does for notes.
    double pos = 0, dur = bar;
    for (const std::string& t : toks) {
        if (t == "|") {
            double off = std::fmod(pos, bar);
            if (off > kEps && bar - off > kEps) Fail(line, "bar does not add up at '|'");
            continue;
        }
        std::string head = t;
        std::size_t colon = head.find(':');
        if (colon != std::string::npos) {
            dur = ParseDuration(head.substr(colon + 1), line);
            head.erase(colon);
        }
        ChordItem item{pos, dur, {}, 0};
        if (head == "~") {
            // Unlike in a note line, a tie may follow a rest here and lengthens the silence.
            if (items.empty()) Fail(line, "'~' after no chord");
            items.back().length += dur;
            pos += dur;
            continue;
        }
        if (head != "r") {
            item.tones = ChordTones(head, &item.bass);
            if (item.tones.empty()) Fail(line, "unknown chord: " + head);
        }
        items.push_back(item);
        pos += dur;
    }
    *total = pos;
    return items;
}

// Chord tones placed in the part's register: a window of one octave starting a fourth above C.
std::vector<int> Voicing(const std::vector<int>& tones, int octave) {
    // Octave 4 gives low = 65. C major then becomes 72, 76 and 67, sorted to 67, 72, 76, so chords
    // keep to one register whatever their root.
    int low = 12 * (octave + 1) + 5;
    std::vector<int> keys;
    // The difference is negative for nearly every key, and % keeps the sign in C++, hence the
    // added 12 and the second %.
    for (int pc : tones)
        keys.push_back(low + ((pc - low) % 12 + 12) % 12);
    std::sort(keys.begin(), keys.end());
    keys.erase(std::unique(keys.begin(), keys.end()), keys.end());
    return keys;
}

// What a following part plays for one chord of the chord line.
void FollowChord(const Part& p, const ChordItem& c, std::vector<Item>& out) {
    if (c.tones.empty()) return;
    std::vector<int> keys = Voicing(c.tones, p.octave);
    // The bass note is not folded into the voicing window; it sits in the part's octave and
    // follows a slash bass if the chord has one.
    int root = 12 * (p.octave + 1) + c.bass;
    // Division 8 gives steps of half a beat. Zero or less gives one step as long as the chord.
    double step = p.division > 0 ? 4.0 / p.division : c.length;
    // For the keys 67, 72, 76 Arp cycles 67 72 76 79, and UpDown cycles 67 72 76 79 76 72. The way
    // down leaves out the lowest key, since the next round starts with it.
    std::vector<int> cycle = keys;
    if (p.follow == FollowStyle::Arp) cycle.push_back(keys.front() + 12);
    if (p.follow == FollowStyle::UpDown) {
        cycle.push_back(keys.front() + 12);
        for (int i = static_cast<int>(keys.size()) - 1; i > 0; --i)
            cycle.push_back(keys[i]);
    }
    int n = 0;
    // The tolerance prevents a tiny extra note when the summed steps end just short of the chord.
    // A last step that does not fit is cut, and n restarts with each chord, so patterns begin
    // again from their first key.
    for (double t = 0; t < c.length - kEps; t += step, ++n) {
        Item it{c.start + t, std::min(step, c.length - t), {}, 0};
        switch (p.follow) {
        case FollowStyle::Block:
            it.keys = keys;
            break;
        case FollowStyle::Stab:
            it.keys = keys;
            // This comes on top of the part's gate, which emit applies afterwards.
            it.length *= 0.55;
            break;
        case FollowStyle::Arp:
        case FollowStyle::UpDown:
            it.keys = {cycle[n % cycle.size()]};
            break;
        case FollowStyle::Bass:
            it.keys = {root};
            break;
        case FollowStyle::Octaves:
            it.keys = {n % 2 ? root + 12 : root};
            break;
        case FollowStyle::None:
            return;
        }
        out.push_back(it);
    }
}

// Good for one read: the song, the declared sections and the channel counter build up as lines
// arrive. Names have to be declared before they are used, because each form entry is resolved and
// placed at once.
class ScoreReader {
public:
    explicit ScoreReader(std::string_view text) : text_(text) {}

    Song read() {
        std::istringstream in{std::string(text_)};
        std::string raw;
        int line = 0;
        while (std::getline(in, raw)) {
            ++line;
            raw = StripComment(raw);
            std::vector<std::string> t = Tokens(raw);
            if (!t.empty()) directive(t, line);
        }
        if (!formSeen_) Fail(line, "no form");
        if (song_.lengthBeats <= 0) Fail(line, "the form is empty");
        return song_;
    }

private:
    void directive(std::vector<std::string>& t, int line) {
        const std::string& d = t[0];
        // Tested before the keywords, so "title:" is a part line while "title" is a directive.
        if (!d.empty() && d.back() == ':') return partLine(d.substr(0, d.size() - 1), t, line);
        if (d == "title") {
            for (std::size_t i = 1; i < t.size(); ++i)
                song_.title += (i > 1 ? " " : "") + t[i];
        } else if (d == "tempo" && t.size() == 2) {
            song_.tempo = ParseNumber(t[1], line);
            if (song_.tempo < 20 || song_.tempo > 400) Fail(line, "tempo out of range");
        } else if (d == "beats" && t.size() == 2) {
            // The value in force when a form line is read decides its bars, so it has to be set
            // before that line.
            song_.beatsPerBar = ParseInt(t[1], line);
            if (song_.beatsPerBar < 1 || song_.beatsPerBar > 16) Fail(line, "beats out of range");
        } else if (d == "reverb" && t.size() == 5) {
            song_.reverbRoom = ParseNumber(t[1], line);
            song_.reverbDamp = ParseNumber(t[2], line);
            song_.reverbWidth = ParseNumber(t[3], line);
            song_.reverbLevel = ParseNumber(t[4], line);
        } else if (d == "part" && t.size() >= 2) {
            part(t, line);
        } else if (d == "section" && t.size() == 2) {
            if (sections_.count(t[1])) Fail(line, "section defined twice: " + t[1]);
            sections_[t[1]] = Section{t[1], line, {}, {}};
            // Map nodes do not move when others are added, so this pointer stays valid as more
            // sections arrive.
            current_ = &sections_[t[1]];
        } else if (d == "form") {
            // A form line ends the open section, so notes after it need a new section. Several
            // form lines add up, each continuing at the current song length.
            current_ = nullptr;
            formSeen_ = true;
            for (std::size_t i = 1; i < t.size(); ++i)
                formEntry(t[i], line);
        } else {
            Fail(line, "cannot read: " + d);
        }
    }

    void part(const std::vector<std::string>& t, int line) {
        Part p;
        p.name = t[1];
        for (const Part& q : song_.parts) {
            if (q.name == p.name) Fail(line, "part defined twice: " + p.name);
        }
        // Settings are a name followed by a value, except for the bare word "drums". Follow may
        // take a second value, so it moves i itself.
        for (std::size_t i = 2; i < t.size(); ++i) {
            const std::string& k = t[i];
            if (k == "drums") {
                p.drums = true;
                continue;
            }
            if (i + 1 >= t.size()) Fail(line, "no value for " + k);
            const std::string& v = t[++i];
            if (k == "program")
                p.program = ParseInt(v, line);
            else if (k == "volume")
                p.volume = ParseInt(v, line);
            else if (k == "pan")
                p.pan = ParseInt(v, line);
            else if (k == "reverb")
                p.reverb = ParseInt(v, line);
            else if (k == "chorus")
                p.chorus = ParseInt(v, line);
            else if (k == "velocity")
                p.velocity = ParseInt(v, line);
            else if (k == "octave")
                p.octave = ParseInt(v, line);
            else if (k == "gate")
                p.gate = ParseNumber(v, line);
            else if (k == "follow")
                follow(p, v, t, i, line);
            else
                Fail(line, "unknown part setting: " + k);
        }
        // Programs count from 1 in the score; SetUpParts subtracts 1 for the synthesiser.
        if (p.program < 1 || p.program > 128) Fail(line, "program must be 1..128");
        // Channel 9 is the MIDI drum channel. Other parts get 0 to 8 and then 10 to 15, so 15 of
        // them fit. Drum parts all share channel 9, where the mixer settings of the last one
        // declared take effect.
        p.channel = p.drums ? 9 : nextChannel_++;
        if (nextChannel_ == 9) ++nextChannel_;
        if (p.channel > 15) Fail(line, "too many parts");
        song_.parts.push_back(p);
    }

    static void follow(Part& p, const std::string& style, const std::vector<std::string>& t,
                       std::size_t& i, int line) {
        static const std::map<std::string, FollowStyle> kStyles = {
            {"block", FollowStyle::Block},     {"arp", FollowStyle::Arp},
            {"updown", FollowStyle::UpDown},   {"bass", FollowStyle::Bass},
            {"octaves", FollowStyle::Octaves}, {"stab", FollowStyle::Stab}};
        auto s = kStyles.find(style);
        if (s == kStyles.end()) Fail(line, "unknown follow style: " + style);
        p.follow = s->second;
        // The division is optional and known by its leading digit: "follow arp 16 volume 90" takes
        // the 16 and leaves "volume" to the caller.
        if (i + 1 < t.size() && std::isdigit(static_cast<unsigned char>(t[i + 1][0]))) {
            p.division = ParseInt(t[++i], line);
        }
        // Block and bass make sense as one held note or chord; the other styles need a step to
        // divide the chord.
        bool needs = p.follow != FollowStyle::Block && p.follow != FollowStyle::Bass;
        if (needs && p.division <= 0) Fail(line, style + " needs a division such as 8 or 16");
    }

    void partLine(const std::string& name, std::vector<std::string>& t, int line) {
        if (!current_) Fail(line, "notes outside a section");
        std::vector<std::string> toks(t.begin() + 1, t.end());
        // This check is what lets place() use the result of findPart without testing it for null.
        if (name != "chords" && !findPart(name)) Fail(line, "unknown part: " + name);
        // "chords" is reserved for the chord line. Further lines of the same name in a section are
        // appended to the earlier ones.
        auto& dst = name == "chords" ? current_->chords : current_->parts[name];
        std::vector<std::string> expanded = ExpandLine(toks, line);
        dst.insert(dst.end(), expanded.begin(), expanded.end());
    }

    const Part* findPart(const std::string& name) const {
        for (const Part& p : song_.parts) {
            if (p.name == name) return &p;
        }
        return nullptr;
    }

    void formEntry(const std::string& entry, int line) {
        // "A+2" is section A raised by two semitones. The first sign splits the entry, so a
        // section name used in a form cannot contain "+" or "-".
        std::size_t sign = entry.find_first_of("+-");
        std::string name = entry.substr(0, sign);
        int transpose = sign == std::string::npos ? 0 : ParseInt(entry.substr(sign), line);
        auto it = sections_.find(name);
        if (it == sections_.end()) Fail(line, "unknown section: " + name);
        song_.lengthBeats += place(it->second, transpose, song_.lengthBeats);
    }

    // Adds one pass of a section at `at`; returns its length in beats.
    double place(const Section& sec, int transpose, double at) {
        const double bar = song_.beatsPerBar;
        double chordLen = 0;
        // Notes and chords are checked only here, so mistakes in a section that the form does not
        // use go unreported.
        std::vector<ChordItem> chords = ReadChords(sec.chords, bar, sec.line, &chordLen);
        std::map<std::string, std::pair<std::vector<Item>, double>> lines;
        // The longest line sets the section length, and shorter ones repeat to fill it.
        double length = chordLen;
        for (const auto& [name, toks] : sec.parts) {
            double len = 0;
            auto items = ReadNotes(toks, findPart(name)->drums, bar, sec.line, &len);
            length = std::max(length, len);
            lines[name] = {std::move(items), len};
        }
        if (length <= 0) Fail(sec.line, "section " + sec.name + " is empty");
        for (const Part& p : song_.parts) {
            auto found = lines.find(p.name);
            std::vector<Item> items;
            double len = 0;
            // A written line takes precedence over following the chords. An empty one has length 0
            // and so mutes a following part in this section.
            if (found != lines.end()) {
                items = found->second.first;
                len = found->second.second;
            } else if (p.follow != FollowStyle::None && chordLen > 0) {
                for (const ChordItem& c : chords)
                    FollowChord(p, c, items);
                len = chordLen;
            } else {
                continue;
            }
            if (len <= 0) continue;
            // A drum line of 4 beats in a section of 16 plays 4 times. One of 12 beats would need
            // 1.33 passes and is refused.
            double reps = length / len;
            if (std::fabs(reps - std::round(reps)) > kEps) {
                Fail(sec.line, "part " + p.name + " does not fill section " + sec.name);
            }
            for (int r = 0; r < static_cast<int>(std::lround(reps)); ++r) {
                for (const Item& it : items)
                    emit(p, it, at + r * len, transpose);
            }
        }
        return length;
    }

    void emit(const Part& p, const Item& it, double at, int transpose) {
        // Measured from the start of the part's own line, which is enough because written lines
        // fill whole bars.
        bool downbeat = std::fmod(it.start, song_.beatsPerBar) < kEps;
        // Velocity 90 with one accent on a following part's downbeat gives 90 + 20 + 6 = 116. The
        // lower limit is 1 because MIDI treats a note-on with velocity 0 as a note-off.
        int vel = p.velocity + it.accent * 20 + (p.follow != FollowStyle::None && downbeat ? 6 : 0);
        vel = std::clamp(vel, 1, 127);
        // Drum hits ignore the gate and are released after at most half a beat.
        double len = p.drums ? std::min(it.length, 0.5) : it.length * p.gate;
        for (int key : it.keys) {
            // Drum keys choose instruments, so transposing them would change the kit. Other notes
            // that transposition moves out of range are dropped without an error.
            int k = p.drums ? key : key + transpose;
            if (k < 0 || k > 127) continue;
            song_.notes.push_back({.beat = at + it.start,
                                   .length = len,
                                   .channel = p.channel,
                                   .key = k,
                                   .velocity = vel});
        }
    }

    // Only a view: the caller's text has to stay alive until read() has run.
    std::string_view text_;
    Song song_;
    std::map<std::string, Section> sections_;
    // The section that part lines go to; null before the first section and after a form line.
    Section* current_ = nullptr;
    int nextChannel_ = 0;
    bool formSeen_ = false;
};

} // namespace

// Returns pitch classes, or nothing when the symbol cannot be read. "F#m7/E" has root 6, so the
// tones are 6, 9, 1 and 4, with 4 as the bass.
std::vector<int> ChordTones(std::string_view symbol, int* bass) {
    std::string s(symbol);
    std::string slash;
    if (std::size_t at = s.find('/'); at != std::string::npos) {
        slash = s.substr(at + 1);
        s.erase(at);
    }
    // Returns -1 for no root and otherwise a value within 0..11: "Cb" wraps to 11 and "B#" to 0.
    // Through used it tells where the quality begins.
    auto root = [](const std::string& r, std::size_t* used) -> int {
        if (r.empty() || r[0] < 'A' || r[0] > 'G') return -1;
        int pc = PitchClass(char(r[0] - 'A' + 'a'));
        *used = 1;
        if (r.size() > 1 && (r[1] == '#' || r[1] == 'b')) {
            pc += r[1] == '#' ? 1 : -1;
            *used = 2;
        }
        return (pc + 12) % 12;
    };
    std::size_t used = 0;
    int pc = root(s, &used);
    if (pc < 0) return {};
    static const std::map<std::string, std::vector<int>> kQualities = {
        {"", {0, 4, 7}},        {"m", {0, 3, 7}},        {"7", {0, 4, 7, 10}},
        {"m7", {0, 3, 7, 10}},  {"maj7", {0, 4, 7, 11}}, {"sus2", {0, 2, 7}},
        {"sus4", {0, 5, 7}},    {"dim", {0, 3, 6}},      {"aug", {0, 4, 8}},
        {"5", {0, 7}},          {"add9", {0, 2, 4, 7}},  {"madd9", {0, 2, 3, 7}},
        {"6", {0, 4, 7, 9}},    {"m6", {0, 3, 7, 9}},    {"7sus4", {0, 5, 7, 10}},
        {"dim7", {0, 3, 6, 9}}, {"m7b5", {0, 3, 6, 10}}, {"mmaj7", {0, 3, 7, 11}}};
    // The rest of the symbol has to match an entry exactly; nothing left over means a major chord.
    auto q = kQualities.find(s.substr(used));
    if (q == kQualities.end()) return {};
    std::vector<int> tones;
    for (int iv : q->second)
        tones.push_back((pc + iv) % 12);
    *bass = pc;
    if (!slash.empty()) {
        std::size_t u = 0;
        int b = root(slash, &u);
        // Nothing may follow the bass note, so "C/Gm" is refused. The bass need not belong to the
        // chord, and it is not added to the tones.
        if (b < 0 || u != slash.size()) return {};
        *bass = b;
    }
    return tones;
}

Song ParseScore(std::string_view text) {
    return ScoreReader(text).read();
}

} // namespace Assets
