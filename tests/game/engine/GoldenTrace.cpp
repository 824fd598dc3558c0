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

// The lists in the order the state hash writes them.
constexpr const char* kLists[] = {"enemyShots", "enemies", "playerShots", "bombs", "items"};
constexpr int kListCount = int(std::size(kLists));

uint64_t fnv(uint64_t h, const std::string& text) {
    for (unsigned char c : text) {
        h ^= c;
        h *= 0x100000001B3u;
    }
    return h ^ '\n';
}
constexpr uint64_t kBasis = 0xCBF29CE484222325u;

std::string demangled(const std::string& mangled) {
    int status = 0;
    std::unique_ptr<char, void (*)(void*)> name(
        abi::__cxa_demangle(mangled.c_str(), nullptr, nullptr, &status), std::free);
    std::string text = status == 0 ? name.get() : mangled;
    if (text.rfind("Qor::", 0) == 0) text.erase(0, 5);
    return text;
}

// A log line's name and value: the value is the last word, or the last two for a float with
// its bits.
std::pair<std::string, std::string> split(const std::string& line) {
    size_t at = line.rfind(' ');
    if (at == std::string::npos) return {line, ""};
    if (line.compare(at + 1, 3, "(0x") == 0 && at > 0) {
        const size_t before = line.rfind(' ', at - 1);
        if (before != std::string::npos) at = before;
    }
    return {line.substr(0, at), line.substr(at + 1)};
}

struct Digest {
    std::string label;
    int32_t count = 0;
    uint64_t hash = kBasis;
};

Digest& entry(std::vector<Digest>& all, const std::string& label) {
    for (Digest& d : all)
        if (d.label == label) return d;
    all.push_back({label});
    return all.back();
}

std::string hex4(uint64_t h) {
    char text[8];
    std::snprintf(text, sizeof text, "%04x", unsigned((h ^ h >> 16 ^ h >> 32 ^ h >> 48) & 0xFFFF));
    return text;
}

struct Parsed {
    std::vector<Digest> objects;
    std::vector<Digest> fields;
};

Parsed parseDigests(const std::string& text) {
    Parsed parsed;
    std::istringstream in(text);
    std::string word;
    while (in >> word) {
        const size_t colon = word.rfind(':');
        if (colon == std::string::npos) continue;
        Digest d;
        d.hash = std::strtoull(word.c_str() + colon + 1, nullptr, 16);
        if (word[0] == '.') {
            d.label = word.substr(1, colon - 1);
            parsed.fields.push_back(d);
            continue;
        }
        const size_t star = word.rfind('*', colon);
        if (star == std::string::npos) continue;
        d.label = word.substr(0, star);
        d.count = std::atoi(word.c_str() + star + 1);
        parsed.objects.push_back(d);
    }
    return parsed;
}

const Digest* find(const std::vector<Digest>& all, const std::string& label) {
    for (const Digest& d : all)
        if (d.label == label) return &d;
    return nullptr;
}

bool same(const Digest* a, const Digest* b) {
    if (!a || !b) return a == b;
    return a->count == b->count && a->hash == b->hash;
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
    std::vector<Digest> objects, fields;
    std::string section = "panel";
    int nextList = 0;
    int effectLayer = -1;
    Digest* current = &entry(objects, section);
    current->count = 1;
    std::istringstream in(log);
    std::string line;
    while (std::getline(in, line)) {
        auto [name, value] = split(line);
        const bool listHeader = (nextList < kListCount && name == kLists[nextList]) ||
                                (nextList >= kListCount && name == "effects");
        if (section != "panel" && section != "scene" && listHeader) {
            section = nextList < kListCount ? kLists[nextList] : "effects";
            if (nextList >= kListCount) section += std::to_string(++effectLayer);
            ++nextList;
            continue;
        }
        if ((section == "panel" && name == "scene") ||
            ((section == "panel" || section == "scene") && name == "player")) {
            section = name;
            current = &entry(objects, section);
            current->count = 1;
        } else if (name == "type" && section != "panel" && section != "scene" &&
                   section != "player") {
            current = &entry(objects, section + "/" + demangled(value));
            ++current->count;
        }
        current->hash = fnv(current->hash, line);
        Digest& field = entry(fields, name);
        field.hash = fnv(field.hash, value);
    }
    std::string text;
    for (const Digest& d : objects)
        text += " " + d.label + "*" + std::to_string(d.count) + ":" + hex4(d.hash);
    for (const Digest& d : fields) {
        std::string label = d.label;
        for (char& c : label)
            if (c == ' ') c = '_';
        text += " ." + label + ":" + hex4(d.hash);
    }
    return text;
}

Line LineOf(const Qor::GamePanel& game, int32_t step) {
    std::string log;
    Line line;
    line.stage = game.stage + 1;
    line.step = step;
    line.hash = Qor::HashState(game, &log);
    line.digests = Digests(log);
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
    if (std::sscanf(text.c_str(), "stage %d step %d hash %16[0-9a-f]%n", &line.stage, &line.step,
                    hash, &used) != 3)
        return false;
    line.hash = std::strtoull(hash, nullptr, 16);
    line.digests = text.substr(size_t(used));
    return true;
}

std::string Difference(const Line& expected, const Line& got) {
    const Parsed want = parseDigests(expected.digests);
    const Parsed have = parseDigests(got.digests);
    std::string object;
    for (const Digest& d : want.objects)
        if (!same(&d, find(have.objects, d.label))) {
            object = d.label;
            break;
        }
    if (object.empty())
        for (const Digest& d : have.objects)
            if (!find(want.objects, d.label)) {
                object = d.label;
                break;
            }
    std::string field;
    for (const Digest& d : have.fields) {
        const Digest* w = find(want.fields, d.label);
        if (!w || w->hash != d.hash) {
            field = d.label;
            break;
        }
    }
    if (object.empty() && field.empty()) return "the digests agree (a collision)";
    const Digest* w = find(want.objects, object);
    const Digest* h = find(have.objects, object);
    return "object " + (object.empty() ? std::string("?") : object) + " (" +
           std::to_string(w ? w->count : 0) + " expected, " + std::to_string(h ? h->count : 0) +
           " now), field " + (field.empty() ? std::string("?") : field);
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
