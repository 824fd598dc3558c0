// INI files: reading values and lists, and editing one entry while every other line stays as it
// was. Files are UTF-8 (plain ASCII in practice), or UTF-16LE when they start with its byte-order
// mark, and are written back in the encoding they were read in; names match ignoring ASCII case.
#include <windows.h>

#include <algorithm>
#include <cerrno>
#include <cwchar>
#include <fcntl.h>
#include <optional>
#include <string>
#include <string_view>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>

#include "errors.h"
#include "layer_files.h"
#include "wcharconv.h"

namespace {

constexpr std::string_view kByteOrderMark = "\xEF\xBB\xBF";

bool isBlank(char c) {
    return c == ' ' || (c >= '\t' && c <= '\r');
}

std::string_view trimmed(std::string_view s) {
    size_t first = 0, end = s.size();
    while (first < end && isBlank(s[first]))
        ++first;
    while (end > first && isBlank(s[end - 1]))
        --end;
    return s.substr(first, end - first);
}

bool sameName(std::string_view a, std::string_view b) {
    if (a.size() != b.size()) return false;
    for (size_t i = 0; i < a.size(); ++i) {
        char x = a[i], y = b[i];
        if (x >= 'A' && x <= 'Z') x = char(x - 'A' + 'a');
        if (y >= 'A' && y <= 'Z') y = char(y - 'A' + 'a');
        if (x != y) return false;
    }
    return true;
}

enum class LineKind { Other, Section, Key };

// What one line holds, as views into it.
struct LineView {
    LineKind kind = LineKind::Other;
    std::string_view name;
    std::string_view value;
};

LineView viewLine(std::string_view s, bool first) {
    if (first && s.substr(0, kByteOrderMark.size()) == kByteOrderMark)
        s.remove_prefix(kByteOrderMark.size());
    s = trimmed(s);
    if (s.empty() || s[0] == ';') return {};
    if (s[0] == '[') {
        size_t close = s.rfind(']');
        return {LineKind::Section,
                trimmed(s.substr(1, close == std::string_view::npos ? close : close - 1)),
                {}};
    }
    size_t equals = s.find('=');
    if (equals == std::string_view::npos || trimmed(s.substr(0, equals)).empty()) return {};
    return {LineKind::Key, trimmed(s.substr(0, equals)), trimmed(s.substr(equals + 1))};
}

// The line starting at `at` of the bytes, its end of line included.
std::string_view lineAt(std::string_view bytes, size_t at) {
    size_t end = bytes.find('\n', at);
    return bytes.substr(at, end == std::string_view::npos ? end : end + 1 - at);
}

// One line of the file, its end of line included.
struct Line {
    using Kind = LineKind;
    std::string text;
    Kind kind = Kind::Other;
    std::string name;
    std::string value;
};

Line parseLine(std::string text, bool first) {
    Line line;
    line.text = std::move(text);
    LineView view = viewLine(line.text, first);
    line.kind = view.kind;
    line.name = view.name;
    line.value = view.value;
    return line;
}

struct Document {
    std::vector<Line> lines;
    std::string endOfLine = "\r\n";

    static Document Parse(const std::string& bytes) {
        Document doc;
        size_t lf = bytes.find('\n');
        if (lf != std::string::npos && (lf == 0 || bytes[lf - 1] != '\r')) doc.endOfLine = "\n";
        for (size_t at = 0; at < bytes.size();) {
            std::string_view line = lineAt(bytes, at);
            doc.lines.push_back(parseLine(std::string(line), at == 0));
            at += line.size();
        }
        return doc;
    }

    std::string Text() const {
        std::string out;
        for (const Line& l : lines)
            out += l.text;
        return out;
    }

    // The first section of that name; lines.size() when there is none.
    size_t FindSection(std::string_view name) const {
        for (size_t i = 0; i < lines.size(); ++i)
            if (lines[i].kind == Line::Kind::Section && sameName(lines[i].name, name)) return i;
        return lines.size();
    }
    // The line after the section's last line.
    size_t SectionEnd(size_t section) const {
        size_t i = section + 1;
        while (i < lines.size() && lines[i].kind != Line::Kind::Section)
            ++i;
        return i;
    }
    // The section's first key of that name; lines.size() when there is none.
    size_t FindKey(size_t section, std::string_view key) const {
        if (section >= lines.size()) return lines.size();
        for (size_t i = section + 1, end = SectionEnd(section); i < end; ++i)
            if (lines[i].kind == Line::Kind::Key && sameName(lines[i].name, key)) return i;
        return lines.size();
    }

    // Inserts a line before `at`, ending the line before it first if the file ended there.
    void Insert(size_t at, const std::string& text) {
        if (at > 0 && !lines[at - 1].text.ends_with('\n')) lines[at - 1].text += endOfLine;
        lines.insert(lines.begin() + ptrdiff_t(at), parseLine(text + endOfLine, at == 0));
    }

    void Set(std::string_view section, std::string_view key, std::string_view value) {
        size_t s = FindSection(section);
        if (s == lines.size()) {
            Insert(lines.size(), "[" + std::string(section) + "]");
            s = lines.size() - 1;
        }
        size_t k = FindKey(s, key);
        if (k < lines.size()) {
            Line& line = lines[k];
            std::string ending = line.text.ends_with("\r\n") ? "\r\n"
                                 : line.text.ends_with('\n') ? "\n"
                                                             : "";
            line = parseLine(line.name + "=" + std::string(value) + ending, k == 0);
            return;
        }
        size_t after = s + 1;
        for (size_t i = s + 1, end = SectionEnd(s); i < end; ++i)
            if (lines[i].kind == Line::Kind::Key) after = i + 1;
        Insert(after, std::string(key) + "=" + std::string(value));
    }

    void DeleteKey(std::string_view section, std::string_view key) {
        size_t k = FindKey(FindSection(section), key);
        if (k < lines.size()) lines.erase(lines.begin() + ptrdiff_t(k));
    }

    void DeleteSection(std::string_view section) {
        size_t s = FindSection(section);
        if (s < lines.size())
            lines.erase(lines.begin() + ptrdiff_t(s), lines.begin() + ptrdiff_t(SectionEnd(s)));
    }
};

constexpr std::string_view kUtf16Mark = "\xFF\xFE";

// The file's bytes, at most one past the bound, so that a device or an endless file is seen for
// what it is without reading it all; nullopt with the last error set when the file cannot be read
// or is longer than the bound (a missing file sets ERROR_FILE_NOT_FOUND).
std::optional<std::string> readBytes(const std::string& path, const char* api) {
    int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0) return kernel::FailErrno(api, "open", errno, std::nullopt);
    // A regular file past the bound is refused unread; anything else (a device, a pipe) is read up
    // to it into one buffer, so a refusal costs one allocation, not a string grown by doubling.
    struct stat info {};
    bool regular = ::fstat(fd, &info) == 0 && S_ISREG(info.st_mode);
    if (regular && info.st_size > off_t(kLayerProfileMaxBytes)) {
        ::close(fd);
        return kernel::Fail(api, "read", ERROR_READ_FAULT, std::nullopt);
    }
    std::string bytes;
    bytes.reserve(regular ? size_t(info.st_size) : size_t(kLayerProfileMaxBytes) + 1);
    char chunk[16384];
    while (bytes.size() <= kLayerProfileMaxBytes) {
        size_t want = std::min(sizeof chunk, size_t(kLayerProfileMaxBytes) + 1 - bytes.size());
        ssize_t n = ::read(fd, chunk, want);
        if (n < 0 && errno == EINTR) continue;
        if (n < 0) {
            int err = errno;
            ::close(fd);
            return kernel::FailErrno(api, "read", err == EISDIR ? EACCES : err, std::nullopt);
        }
        if (n == 0) break;
        bytes.append(chunk, size_t(n));
    }
    ::close(fd);
    if (bytes.size() > kLayerProfileMaxBytes)
        return kernel::Fail(api, "read", ERROR_READ_FAULT, std::nullopt);
    return bytes;
}

// The file's text in UTF-8, as readBytes reads it.
std::optional<std::string> readFile(const std::string& path, const char* api,
                                    bool* utf16 = nullptr) {
    std::optional<std::string> bytes = readBytes(path, api);
    if (utf16) *utf16 = false;
    if (!bytes) return bytes;
    BOOL wide = FALSE;
    std::string text = LayerProfileText(*bytes, &wide);
    if (utf16) *utf16 = wide;
    return text;
}

// Replaces the file through a temporary one in the same folder, so a failure leaves it whole.
bool writeFile(const std::string& path, const std::string& bytes, const char* api) {
    std::string temp = path + ".tmp";
    // Whatever lies under the temporary name (a stale file, a planted link) is removed, not used.
    ::unlink(temp.c_str());
    int fd = ::open(temp.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0666);
    if (fd < 0) return kernel::FailErrno(api, "open", errno, false);
    size_t done = 0;
    while (done < bytes.size()) {
        ssize_t n = ::write(fd, bytes.data() + done, bytes.size() - done);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) break;
        done += size_t(n);
    }
    int err = done == bytes.size() ? 0 : errno ? errno : ENOSPC;
    if (!err && ::fsync(fd) != 0) err = errno;
    if (::close(fd) != 0 && !err) err = errno;
    if (!err && ::rename(temp.c_str(), path.c_str()) != 0) err = errno;
    if (err) {
        ::unlink(temp.c_str());
        return kernel::FailErrno(api, "write", err, false);
    }
    return true;
}

// Copies text (without its NUL) and a NUL into the buffer, cutting it to fit.
DWORD copyOut(std::wstring_view text, LPWSTR buffer, DWORD size) {
    if (!buffer || size == 0) return 0;
    size_t n = std::min(text.size(), size_t(size - 1));
    std::wmemcpy(buffer, text.data(), n);
    buffer[n] = L'\0';
    return DWORD(n);
}

// A list of NUL-terminated names ending in a second NUL; a list cut short still ends in two NULs
// and returns size - 2, as the system's does.
DWORD copyList(const std::vector<std::string>& names, LPWSTR buffer, DWORD size) {
    if (!buffer || size == 0) return 0;
    if (size == 1) return buffer[0] = L'\0', 0;
    std::wstring list;
    for (const std::string& n : names)
        list += WideText::FromUtf8(n) + L'\0';
    if (list.size() + 1 <= size) {
        std::wmemcpy(buffer, list.data(), list.size());
        buffer[list.size()] = L'\0';
        return DWORD(list.size());
    }
    std::wmemcpy(buffer, list.data(), size - 2);
    buffer[size - 2] = buffer[size - 1] = L'\0';
    return size - 2;
}

std::string utf8(LPCWSTR text) {
    return WideText::ToUtf8(text);
}

// The value as the program sees it: one pair of enclosing quotes is dropped.
std::string_view unquoted(std::string_view value) {
    if (value.size() >= 2 && (value[0] == '"' || value[0] == '\'') && value.back() == value[0])
        return value.substr(1, value.size() - 2);
    return value;
}

// The value of the first such key in the first section of that name, found without building
// the document: the profile functions read one value per call.
std::optional<std::string> lookUp(std::string_view bytes, LPCWSTR section, LPCWSTR key) {
    const std::string sectionName = utf8(section), keyName = utf8(key);
    bool inSection = false, seen = false;
    for (size_t at = 0; at < bytes.size();) {
        std::string_view text = lineAt(bytes, at);
        LineView line = viewLine(text, at == 0);
        at += text.size();
        if (line.kind == LineKind::Section) {
            if (inSection) return std::nullopt;
            inSection = !seen && sameName(line.name, sectionName);
            seen = seen || inSection;
        } else if (inSection && line.kind == LineKind::Key && sameName(line.name, keyName)) {
            return std::string(unquoted(line.value));
        }
    }
    return std::nullopt;
}

} // namespace

DWORD WINAPI GetPrivateProfileStringW(LPCWSTR section, LPCWSTR key, LPCWSTR fallback, LPWSTR buffer,
                                      DWORD size, LPCWSTR fileName) {
    if (!fileName)
        return kernel::Fail("GetPrivateProfileStringW", "arguments", ERROR_INVALID_PARAMETER,
                            copyOut(L"", buffer, size));
    std::optional<std::string> bytes =
        readFile(WideText::ToNativePath(fileName), "GetPrivateProfileStringW");
    if (!section || !key) {
        Document doc = Document::Parse(bytes.value_or(std::string()));
        std::vector<std::string> names;
        size_t s = section ? doc.FindSection(utf8(section)) : 0;
        size_t end = section ? (s < doc.lines.size() ? doc.SectionEnd(s) : s) : doc.lines.size();
        for (size_t i = section ? s + 1 : 0; i < end; ++i)
            if (doc.lines[i].kind == (section ? Line::Kind::Key : Line::Kind::Section))
                names.push_back(doc.lines[i].name);
        return copyList(names, buffer, size);
    }
    if (std::optional<std::string> value = lookUp(bytes.value_or(std::string()), section, key))
        return copyOut(WideText::FromUtf8(*value), buffer, size);
    // The system drops trailing blanks of the default.
    std::wstring_view text = fallback ? fallback : L"";
    while (!text.empty() && (text.back() == L' ' || text.back() == L'\t'))
        text.remove_suffix(1);
    return copyOut(text, buffer, size);
}

UINT WINAPI GetPrivateProfileIntW(LPCWSTR section, LPCWSTR key, INT fallback, LPCWSTR fileName) {
    if (!section || !key || !fileName)
        return kernel::Fail("GetPrivateProfileIntW", "arguments", ERROR_INVALID_PARAMETER,
                            UINT(fallback));
    std::optional<std::string> text =
        readFile(WideText::ToNativePath(fileName), "GetPrivateProfileIntW");
    if (!text) return UINT(fallback);
    return LayerProfileInt(*text, section, key, fallback);
}

UINT LayerProfileInt(std::string_view text, LPCWSTR section, LPCWSTR key, INT fallback) {
    if (!section || !key) return UINT(fallback);
    std::optional<std::string> value = lookUp(text, section, key);
    if (!value || value->empty()) return UINT(fallback);
    // An optional sign and the leading digits; no digits read as 0. Wraps like the system's.
    std::string_view s = *value;
    bool negative = !s.empty() && s[0] == '-';
    if (!s.empty() && (s[0] == '-' || s[0] == '+')) s.remove_prefix(1);
    UINT n = 0;
    for (char c : s) {
        if (c < '0' || c > '9') break;
        n = n * 10u + UINT(c - '0');
    }
    return negative ? 0u - n : n;
}

std::string LayerProfileText(std::string_view bytes, BOOL* utf16) {
    bool wide = bytes.starts_with(kUtf16Mark);
    if (utf16) *utf16 = wide ? TRUE : FALSE;
    if (!wide) return std::string(bytes);
    std::u16string units;
    for (size_t i = kUtf16Mark.size(); i + 1 < bytes.size(); i += 2)
        units += char16_t(uint8_t(bytes[i]) | uint8_t(bytes[i + 1]) << 8);
    return WideText::ToUtf8(WideText::FromUtf16(units));
}

BOOL WINAPI WritePrivateProfileStringW(LPCWSTR section, LPCWSTR key, LPCWSTR value,
                                       LPCWSTR fileName) {
    if (!section || !fileName)
        return kernel::Fail("WritePrivateProfileStringW", "arguments", ERROR_INVALID_PARAMETER,
                            FALSE);
    std::string path = WideText::ToNativePath(fileName);
    bool utf16 = false;
    std::optional<std::string> bytes = readFile(path, "WritePrivateProfileStringW", &utf16);
    if (!bytes && GetLastError() != ERROR_FILE_NOT_FOUND && GetLastError() != ERROR_PATH_NOT_FOUND)
        return FALSE;
    Document doc = Document::Parse(bytes.value_or(std::string()));
    if (!key)
        doc.DeleteSection(utf8(section));
    else if (!value)
        doc.DeleteKey(utf8(section), utf8(key));
    else
        doc.Set(utf8(section), utf8(key), utf8(value));
    return writeFile(path, LayerProfileBytes(doc.Text(), utf16), "WritePrivateProfileStringW")
               ? TRUE
               : FALSE;
}

BOOL WINAPI LayerReadProfileTextW(LPCWSTR fileName, std::string& text, BOOL* utf16) {
    text.clear();
    if (utf16) *utf16 = FALSE;
    if (!fileName)
        return kernel::Fail("LayerReadProfileTextW", "arguments", ERROR_INVALID_PARAMETER, FALSE);
    bool wide = false;
    std::optional<std::string> read =
        readFile(WideText::ToNativePath(fileName), "LayerReadProfileTextW", &wide);
    if (!read) return FALSE;
    text = std::move(*read);
    if (utf16) *utf16 = wide ? TRUE : FALSE;
    return TRUE;
}

std::string LayerProfileBytes(std::string_view text, BOOL utf16) {
    if (!utf16) return std::string(text);
    std::string bytes(kUtf16Mark);
    for (char16_t unit : WideText::ToUtf16(WideText::FromUtf8(text))) {
        bytes += char(unit & 0xFF);
        bytes += char(unit >> 8);
    }
    return bytes;
}
