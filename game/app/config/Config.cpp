/*
 * Loads the settings through one table of keys and writes them back into the existing text without
 * disturbing its other lines. Read and ReadText differ only in the lookup they hand to readKeys,
 * which clamps what it gets. Write reads the old file, has Merged edit its lines through IniText,
 * and replaces the file in the encoding it had. ProcessConfig ties both directions to the life of
 * the process: its constructor reads and its destructor writes.
 */
#include "game/app/config/Config.h"

#include <windows.h>

#include <algorithm>
#include <cstring>
#include <cwchar>
#include <string_view>
#include <vector>

#include "game/app/data/AtomicFileOutStream.h"
#include "game/app/data/ShowErrorAndExit.h"
#include "layer_files.h"
#include "wcharconv.h"

namespace Qor {

namespace {

// One key of the file: an integer with its bounds, or a flag.
struct Key {
    const char* section;
    const char* name;
    // Exactly one of number and flag is non-null in each row; readKeys and Merged test number to
    // choose between them.
    int32_t Config::*number;
    uint8_t Config::*flag;
    // Reading overwrites every field, so a missing key takes this value and not the initialiser in
    // Config.h. The two sets agree and must be changed together.
    int32_t fallback;
    // The bounds clamp numbers only; a flag becomes 1 for any nonzero value, so 7 reads as 1.
    int32_t low;
    int32_t high;
};

// Larger windows than this are refused by the display and would keep the game from starting.
constexpr int32_t kMaxClientSize = 16384;

// Reading and writing order.
const Key kKeys[] = {
    {"Volume", "BGM", &Config::BGM, nullptr, 100, 0, 100},
    {"Volume", "SE", &Config::SE, nullptr, 90, 0, 100},
    {"JoyPad", "slow", &Config::slow, nullptr, 0, 0, 31},
    {"JoyPad", "shot", &Config::shot, nullptr, 1, 0, 31},
    {"JoyPad", "bomb", &Config::bomb, nullptr, 2, 0, 31},
    {"JoyPad", "pause", &Config::pause, nullptr, 3, 0, 31},
    {"JoyPad", "Threshold", &Config::Threshold, nullptr, 500, 0, 1000},
    {"Window", "width", &Config::width, nullptr, 800, 4, kMaxClientSize},
    {"Window", "height", &Config::height, nullptr, 600, 3, kMaxClientSize},
    {"Window", "FullScreen", nullptr, &Config::FullScreen, 0, 0, 1},
    {"Window", "AskWindowMode", nullptr, &Config::AskWindowMode, 0, 0, 1},
    {"System", "NonUseDirectInput", nullptr, &Config::NonUseDirectInput, 0, 0, 1},
    {"System", "NonWaitVSync", nullptr, &Config::NonWaitVSync, 0, 0, 1},
    {"System", "NonUsePerformanceCounter", nullptr, &Config::NonUsePerformanceCounter, 0, 0, 1},
    {"System", "DisableAero", nullptr, &Config::DisableAero, 1, 0, 1},
};

// Widens byte by byte, which is right only for ASCII, as the names in kKeys are.
std::wstring wide(const char* ascii) {
    return std::wstring(ascii, ascii + std::strlen(ascii));
}

std::string_view trimmed(std::string_view s) {
    constexpr std::string_view blanks = " \t\r\n\v\f";
    size_t first = s.find_first_not_of(blanks);
    if (first == std::string_view::npos) return {};
    return s.substr(first, s.find_last_not_of(blanks) - first + 1);
}

// Folds only A to Z, independent of the locale; other bytes must match exactly, and names of
// different length are unequal.
bool sameName(std::string_view a, std::string_view b) {
    return std::equal(a.begin(), a.end(), b.begin(), b.end(), [](char x, char y) {
        auto lower = [](char c) { return c >= 'A' && c <= 'Z' ? char(c - 'A' + 'a') : c; };
        return lower(x) == lower(y);
    });
}

// The lines of an INI file, each with its end of line, edited key by key. Names are found as the
// profile reader finds them: trimmed, ignoring case, first section and first key of a name.
class IniText {
public:
    explicit IniText(const std::string& bytes) {
        // The first line feed sets the ending for added lines: a bare one selects "\n", while a
        // text without any keeps "\r\n".
        size_t lf = bytes.find('\n');
        if (lf != std::string::npos && (lf == 0 || bytes[lf - 1] != '\r')) endOfLine = "\n";
        for (size_t at = 0; at < bytes.size();) {
            // The minimum turns a failed find into the last index: for "a\nbc" the ends are 2 and
            // then 4. An empty text never enters the loop, so size() - 1 does not wrap.
            size_t end = std::min(bytes.find('\n', at), bytes.size() - 1) + 1;
            lines.push_back(bytes.substr(at, end - at));
            at = end;
        }
    }

    // Replaces the key's value in place, or adds the key to its section, or first appends the
    // section when there is none.
    void Set(std::string_view section, std::string_view key, std::string_view value) {
        size_t s = findSection(section);
        if (s == lines.size()) {
            insert(lines.size(), "[" + std::string(section) + "]");
            // The header was appended last, and the old s must not be relied on once lines has
            // grown.
            s = lines.size() - 1;
        }
        // Tracks the place after the section's last key line, so a new key lands before trailing
        // blanks or comments. With the header at 3, keys at 4 and 5 and a blank line at 6, it goes
        // in at 6.
        size_t after = s + 1;
        for (size_t i = s + 1; i < lines.size() && !isSection(i); ++i) {
            std::string_view name;
            if (!keyName(i, name)) continue;
            if (sameName(name, key)) {
                // Splits off the line's own ending to keep it. The name keeps its spelling but
                // loses the blanks around it: "bgm = 40\r\n" becomes "bgm=100\r\n". Returning at
                // the first match leaves later duplicates alone, as the reader takes the first.
                size_t body = lines[i].find_last_not_of("\r\n") + 1;
                lines[i] = std::string(name) + "=" + std::string(value) + lines[i].substr(body);
                return;
            }
            after = i + 1;
        }
        insert(after, std::string(key) + "=" + std::string(value));
    }

    std::string Text() const {
        std::string out;
        for (const std::string& l : lines)
            out += l;
        return out;
    }

private:
    // Skips a UTF-8 byte order mark on the first line, which would otherwise hide a "[" there. The
    // line itself keeps the mark. The view borrows from lines and ends with any change to that
    // line.
    std::string_view content(size_t i) const {
        std::string_view s = lines[i];
        if (i == 0 && s.starts_with("\xEF\xBB\xBF")) s.remove_prefix(3);
        return trimmed(s);
    }
    bool isSection(size_t i) const { return content(i).starts_with('['); }
    // Call only where isSection holds. The last "]" closes the name: in "[JoyPad]" it is at 7,
    // giving a length of 6. Without one, the rest of the line is the name.
    std::string_view sectionName(size_t i) const {
        std::string_view s = content(i);
        size_t close = s.rfind(']');
        return trimmed(s.substr(1, close == std::string_view::npos ? close : close - 1));
    }
    bool keyName(size_t i, std::string_view& name) const {
        std::string_view s = content(i);
        size_t equals = s.find('=');
        if (s.empty() || s[0] == ';' || equals == std::string_view::npos) return false;
        name = trimmed(s.substr(0, equals));
        return !name.empty();
    }
    size_t findSection(std::string_view name) const {
        for (size_t i = 0; i < lines.size(); ++i)
            if (isSection(i) && sameName(sectionName(i), name)) return i;
        return lines.size();
    }
    void insert(size_t at, const std::string& text) {
        // Without this, text added after an unterminated last line would run on from it.
        if (at > 0 && !lines[at - 1].ends_with('\n')) lines[at - 1] += endOfLine;
        lines.insert(lines.begin() + ptrdiff_t(at), text + endOfLine);
    }

    std::vector<std::string> lines;
    std::string endOfLine = "\r\n";
};

// The old file's text and encoding; empty for a missing file. False when it exists but cannot be
// read whole, as the profile functions read it.
bool readOldFile(const wchar_t* path, std::string& text, BOOL& utf16) {
    if (LayerReadProfileTextW(path, text, &utf16)) return true;
    // Taken at once, before another call can change it. A missing file or folder lets Write create
    // the file; any other error stops it from replacing lines it could not read.
    DWORD error = GetLastError();
    return error == ERROR_FILE_NOT_FOUND || error == ERROR_PATH_NOT_FOUND;
}

// Every field from lookup(section, key, default), clamped.
template <class Lookup> void readKeys(Config& c, Lookup lookup) {
    for (const Key& k : kKeys) {
        int32_t value =
            int32_t(lookup(wide(k.section).c_str(), wide(k.name).c_str(), INT(k.fallback)));
        if (k.number)
            c.*k.number = std::max(std::min(value, k.high), k.low);
        else
            c.*k.flag = value != 0 ? 1 : 0;
    }
}

// The process's record, written back by its destructor at normal exit.
struct ProcessConfig {
    // Without a path Read is skipped, and the fields keep their initialisers.
    ProcessConfig() {
        std::wstring path = ConfigPath();
        pathKnown = !path.empty();
        if (pathKnown) config.Read(path.c_str());
    }
    ~ProcessConfig() {
        // Without a readable folder at start the defaults were never the player's.
        if (!pathKnown || IsExitingOnError()) return;
        std::wstring path = ConfigPath();
        if (!path.empty()) config.Write(path.c_str());
    }

    Config config;
    bool pathKnown = false;
};

} // namespace

Config& Config::GetInstance() {
    static ProcessConfig instance;
    return instance.config;
}

// The profile call looks for a bare file name in the Windows directory, so path should be a full
// one, as ConfigPath gives.
void Config::Read(const wchar_t* path) {
    readKeys(*this, [path](const wchar_t* section, const wchar_t* name, INT fallback) {
        return GetPrivateProfileIntW(section, name, fallback, path);
    });
}

void Config::ReadText(std::string_view text) {
    readKeys(*this, [text](const wchar_t* section, const wchar_t* name, INT fallback) {
        return LayerProfileInt(text, section, name, fallback);
    });
}

// Each Set works on the result of the one before: from an empty text, BGM creates "[Volume]" and
// SE then finds it.
std::string Config::Merged(const std::string& old) const {
    IniText text(old);
    for (const Key& k : kKeys) {
        int value = k.number ? this->*k.number : this->*k.flag != 0 ? 1 : 0;
        // FormatInt's shared buffer is converted here, before the next round overwrites it.
        text.Set(k.section, k.name, WideText::ToUtf8(FormatInt(value)));
    }
    return text.Text();
}

bool Config::Write(const wchar_t* path) const {
    std::string old;
    BOOL utf16 = FALSE;
    if (!readOldFile(path, old, utf16)) return false;
    std::string bytes = LayerProfileBytes(Merged(old), utf16);
    AtomicFileOutStream out(path);
    out.Write(bytes.data(), uint32_t(bytes.size()));
    return out.Commit();
}

void Config::SetSEVolume(int32_t volume) {
    SE = std::max(std::min(volume, 100), 0);
}

// The longest result, "-2147483648", takes 12 characters with its terminator.
const wchar_t* FormatInt(int value) {
    static wchar_t buffer[64];
    std::swprintf(buffer, 64, L"%d", value);
    return buffer;
}

std::wstring ConfigPath() {
    // With no buffer the call returns the size needed, terminator included; on success it returns
    // the length without it. For "C:\Game" that is 8 and then 7, so a length below size means the
    // path fitted, and a larger one is the size for the next try.
    DWORD size = GetCurrentDirectoryW(0, nullptr);
    // The directory may change between the two calls; a few tries settle it.
    for (int attempt = 0; size != 0 && attempt < 4; ++attempt) {
        std::wstring folder(size, L'\0');
        DWORD length = GetCurrentDirectoryW(size, folder.data());
        if (length == 0) break;
        if (length < size) {
            folder.resize(length);
            return folder + L"\\config.ini";
        }
        size = length;
    }
    return {};
}

} // namespace Qor
