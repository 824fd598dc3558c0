/*
 * Reduces the log of a state hash to short digests per object class, writes and reads them as text
 * lines, and finds where a run leaves its golden. LineOf hashes the game and passes the log to
 * Digests, which groups its lines and formats the groups; Format and Parse carry a line to text
 * and back. Compare pairs the golden's step lines with the run's in order and hands the first
 * unequal pair to Difference. Difference parses both digests, but groups the run's full log again
 * as well, because a digest holds one digit per field and no field names.
 */
#include "tests/game/engine/GoldenTrace.h"

#include <cinttypes>
#include <cstdio>
#include <cstdlib>
#include <cxxabi.h>
#include <memory>
#include <sstream>
#include <utility>

#include "game/engine/GamePanel.h"
#include "game/engine/StateHash.h"

namespace GoldenTrace {

namespace {

// The lists in the order the state hash writes them, and their short names in a trace.
constexpr const char* kLists[] = {"enemyShots", "enemies", "playerShots", "bombs", "items"};
constexpr const char* kShortLists[] = {"shot", "enemy", "pshot", "bomb", "item"};
constexpr int kListCount = int(std::size(kLists));
// Sixty-four digits, so a hash modulo 64 picks one. None of them is a space, '*', ':' or '/', the
// marks parseGroups cuts at. Their order is part of every stored golden: moving one changes the
// digests.
constexpr char kDigits[] = "0123456789ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz+-";
constexpr uint64_t kBasis = 0xCBF29CE484222325u;

// FNV-1a, continued from h, so a chain of calls digests a sequence of texts in order.
uint64_t fnv(uint64_t h, const std::string& text) {
    for (unsigned char c : text) {
        h ^= c;
        h *= 0x100000001B3u;
    }
    // The closing newline marks where a text ends: without it "ab" then "c" would hash the same as
    // "a" then "bc".
    return (h ^ '\n') * 0x100000001B3u;
}

// The shift binds before the xor: the upper half is mixed into the lower, so the few bits printed
// depend on all 64.
uint32_t fold(uint64_t h) {
    return uint32_t(h ^ h >> 32);
}

std::string demangled(const std::string& mangled) {
    int status = 0;
    // The demangler returns memory from malloc, hence free as the deleter; on failure it returns
    // null and sets status, and the mangled text is used instead.
    std::unique_ptr<char, void (*)(void*)> name(
        abi::__cxa_demangle(mangled.c_str(), nullptr, nullptr, &status), std::free);
    std::string text = status == 0 ? name.get() : mangled;
    if (text.rfind("Qor::", 0) == 0) text.erase(0, 5);
    return text;
}

// A log line's name and value: the value is the last word, or the last two for a float with
// its bits.
std::pair<std::string, std::string> split(const std::string& line) {
    // "vy 0.1 (0x3dcccccd)" gives the name "vy" and the value "0.1 (0x3dcccccd)"; "popTimer 40"
    // splits at its only space.
    size_t at = line.rfind(' ');
    if (at == std::string::npos) return {line, ""};
    // The test of at > 0 keeps at - 1 from wrapping round to the largest size_t.
    if (line.compare(at + 1, 3, "(0x") == 0 && at > 0) {
        const size_t before = line.rfind(' ', at - 1);
        if (before != std::string::npos) at = before;
    }
    return {line.substr(0, at), line.substr(at + 1)};
}

// One object class of a list (or the panel, the scene, the player): how many, a digest of all
// their lines, and one per field name in the order the fields first came.
struct Group {
    std::string label;
    int32_t count = 0;
    // Holds 64 bits when built from a log but only the 16 printed ones when parsed, so compare
    // parsed groups with parsed groups.
    uint64_t hash = kBasis;
    // Parallel to fieldHashes: the same index is the same field, and also its place in the digits.
    std::vector<std::string> fieldNames;
    std::vector<uint64_t> fieldHashes;
    // Parsed from a trace: one digit per field.
    std::string fieldDigits;

    void add(const std::string& name, const std::string& line, const std::string& value) {
        hash = fnv(hash, line);
        size_t i = 0;
        while (i < fieldNames.size() && fieldNames[i] != name)
            ++i;
        if (i == fieldNames.size()) {
            fieldNames.push_back(name);
            fieldHashes.push_back(kBasis);
        }
        // All objects of the class feed the same hash for a field, so one digit covers that field
        // in every one of them.
        fieldHashes[i] = fnv(fieldHashes[i], value);
    }
    std::string digits() const {
        std::string text;
        for (uint64_t h : fieldHashes)
            text += kDigits[fold(h) % 64];
        return text;
    }
};

// Groups keep the order in which their labels first came. The reference lasts only until the next
// call, which may move the vector's contents.
Group& entry(std::vector<Group>& all, const std::string& label) {
    for (Group& g : all)
        if (g.label == label) return g;
    Group added;
    added.label = label;
    all.push_back(std::move(added));
    return all.back();
}

// Walks the log as a small state machine: the panel, then the scene and the player, then the lists
// in kLists order, then one effect layer for each "effects" header.
std::vector<Group> groupsOf(const std::string& log) {
    std::vector<Group> groups;
    std::string section = "panel";
    int nextList = 0;
    int effectLayer = -1;
    Group* current = &entry(groups, section);
    current->count = 1;
    std::istringstream in(log);
    std::string line;
    while (std::getline(in, line)) {
        auto [name, value] = split(line);
        const bool inObjects = section != "panel" && section != "scene";
        // Only the next list in order counts as a header, so a field that shares the name of
        // another list stays a field.
        const bool listHeader = (nextList < kListCount && name == kLists[nextList]) ||
                                (nextList >= kListCount && name == "effects");
        if (inObjects && listHeader) {
            section = nextList < kListCount ? kShortLists[nextList]
                                            : "fx" + std::to_string(++effectLayer);
            // Runs past kListCount on the effect layers, which keeps "effects" as the header
            // looked for.
            ++nextList;
            continue;
        }
        if ((section == "panel" && name == "scene") || (!inObjects && name == "player")) {
            section = name;
            current = &entry(groups, section);
            current->count = 1;
        } else if (name == "type" && inObjects && section != "player") {
            // A "type" line starts an object, and its own line is digested in the group it opens.
            // A list header leaves current alone, so a line between the header and the first
            // "type" still goes to the previous group.
            current = &entry(groups, section + "/" + demangled(value));
            ++current->count;
        }
        current->add(name, line, value);
    }
    return groups;
}

std::string format(const std::vector<Group>& groups) {
    std::string text;
    char hash[8];
    for (const Group& g : groups) {
        std::snprintf(hash, sizeof hash, "%04x", fold(g.hash) & 0xFFFF);
        text += " " + g.label + "*" + std::to_string(g.count) + ":" + hash + "/" + g.digits();
    }
    return text;
}

std::vector<Group> parseGroups(const std::string& text) {
    std::vector<Group> groups;
    std::istringstream in(text);
    std::string word;
    while (in >> word) {
        // Read from the right, since a label has a slash of its own: "enemy/Foo*3:0a1f/Qz" gives
        // label "enemy/Foo", count 3, hash 0x0a1f and digits "Qz".
        const size_t slash = word.rfind('/');
        const size_t colon = word.rfind(':', slash);
        const size_t star = word.rfind('*', colon);
        if (slash == std::string::npos || colon == std::string::npos || star == std::string::npos)
            continue;
        Group g;
        g.label = word.substr(0, star);
        g.count = std::atoi(word.c_str() + star + 1);
        g.hash = std::strtoull(word.substr(colon + 1, slash - colon - 1).c_str(), nullptr, 16);
        g.fieldDigits = word.substr(slash + 1);
        groups.push_back(g);
    }
    return groups;
}

const Group* find(const std::vector<Group>& all, const std::string& label) {
    for (const Group& g : all)
        if (g.label == label) return &g;
    return nullptr;
}

bool same(const Group& a, const Group* b) {
    return b && a.count == b->count && a.hash == b->hash && a.fieldDigits == b->fieldDigits;
}

// The first field whose digit differs, by the fields of the run's own log.
std::string firstField(const Group& want, const Group& got, const std::vector<Group>& gotFull) {
    const Group* full = find(gotFull, got.label);
    if (!full) return "?";
    // A field that lies beyond the shorter string of digits counts as different.
    for (size_t i = 0; i < full->fieldNames.size(); ++i)
        if (i >= want.fieldDigits.size() || i >= got.fieldDigits.size() ||
            want.fieldDigits[i] != got.fieldDigits[i])
            return full->fieldNames[i];
    // Reached when the class digests differ but no digit does, as two values can share one of the
    // 64 digits.
    return "?";
}

std::string endOf(const std::string& golden) {
    std::istringstream in(golden);
    std::string line, last;
    while (std::getline(in, line))
        if (line.rfind("end ", 0) == 0) last = line;
    return last;
}

} // namespace

std::string Digests(const std::string& log) {
    return format(groupsOf(log));
}

Line LineOf(const Qor::GamePanel& game, int32_t step) {
    Line line;
    line.stage = game.stage + 1;
    line.step = step;
    // Fills line.log as it hashes, so it must come before the digests.
    line.hash = Qor::HashState(game, &line.log);
    line.digests = Digests(line.log);
    return line;
}

std::string Format(const Line& line) {
    char head[80];
    std::snprintf(head, sizeof head, "stage %d step %d hash %016" PRIx64, line.stage, line.step,
                  line.hash);
    return head + line.digests;
}

bool Parse(const std::string& text, Line& line) {
    char hash[17] = {};
    int used = 0;
    // The %n stores how far the scan got and is not counted in the result, so three conversions
    // mean success. On failure the line may already hold a stage or a step.
    if (std::sscanf(text.c_str(), "stage %d step %d hash %16[0-9a-f]%n", &line.stage, &line.step,
                    hash, &used) != 3)
        return false;
    line.hash = std::strtoull(hash, nullptr, 16);
    line.digests = text.substr(size_t(used));
    return true;
}

std::string Difference(const Line& expected, const Line& got) {
    const std::vector<Group> want = parseGroups(expected.digests);
    const std::vector<Group> have = parseGroups(got.digests);
    const std::vector<Group> full = groupsOf(got.log);
    // Goes in the golden's order, so the first class named is the earliest one in its log that
    // differs.
    for (const Group& w : want) {
        const Group* h = find(have, w.label);
        if (same(w, h)) continue;
        const std::string counts = " (" + std::to_string(w.count) + " expected, " +
                                   std::to_string(h ? h->count : 0) + " now)";
        // With unequal counts the digests cover different sets of objects, so no field is named.
        if (!h || h->count != w.count) return "object " + w.label + counts;
        return "object " + w.label + counts + ", field " + firstField(w, *h, full);
    }
    for (const Group& h : have)
        if (!find(want, h.label))
            return "object " + h.label + " (0 expected, " + std::to_string(h.count) + " now)";
    return "the digests agree (a hash collision)";
}

std::string Compare(const std::string& name, const std::string& golden,
                    const std::vector<Line>& lines, const std::string& last) {
    std::istringstream in(golden);
    std::string text;
    size_t at = 0;
    int32_t matched = 0;
    while (std::getline(in, text)) {
        Line want;
        if (!Parse(text, want)) continue;
        if (at >= lines.size())
            return name + ": the run stopped after step " + std::to_string(matched) +
                   ", the golden goes on to step " + std::to_string(want.step) + " (" + last + ")";
        // Lines pair up by position; a step number that does not match is itself a difference.
        const Line& got = lines[at++];
        if (got.step != want.step || got.hash != want.hash || got.stage != want.stage)
            return name + ": first differing step " + std::to_string(want.step) + ", stage " +
                   std::to_string(want.stage) + " (step " + std::to_string(matched) +
                   " matched): " + Difference(want, got);
        matched = got.step;
    }
    if (at < lines.size())
        return name + ": the run goes on past the golden's last step " + std::to_string(matched);
    const std::string end = endOf(golden);
    if (end != last) return name + ": the run ends \"" + last + "\", the golden \"" + end + "\"";
    return "";
}

} // namespace GoldenTrace
