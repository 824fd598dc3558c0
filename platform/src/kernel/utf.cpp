// Our own UTF converters: independent of the C locale, so "シナリオ" works under LANG=C.
#include "wcharconv.h"

namespace WideText {
namespace {

constexpr char32_t kReplacement = 0xFFFD;

bool isSurrogate(char32_t c) {
    return c >= 0xD800 && c <= 0xDFFF;
}

void appendUtf8(std::string& out, char32_t c) {
    // Replacing first means that the output is always valid UTF-8; the replacement itself takes
    // the three-byte form.
    if (c > 0x10FFFF || isSurrogate(c)) c = kReplacement;
    if (c < 0x80) {
        out += char(c);
    } else if (c < 0x800) {
        // U+00E9 becomes C3 A9: the top bits 3 go into the lead byte, the low six bits 0x29 into
        // the next.
        out += char(0xC0 | (c >> 6));
        out += char(0x80 | (c & 0x3F));
    } else if (c < 0x10000) {
        out += char(0xE0 | (c >> 12));
        out += char(0x80 | ((c >> 6) & 0x3F));
        out += char(0x80 | (c & 0x3F));
    } else {
        out += char(0xF0 | (c >> 18));
        out += char(0x80 | ((c >> 12) & 0x3F));
        out += char(0x80 | ((c >> 6) & 0x3F));
        out += char(0x80 | (c & 0x3F));
    }
}

// Decodes one code point at text[i], advancing i; malformed input gives U+FFFD for one byte.
char32_t decodeUtf8(std::string_view text, size_t& i) {
    // The caller ensures i < text.size(). The lead byte is consumed before any check, so every
    // call advances and the caller's loop ends.
    unsigned char b = text[i++];
    if (b < 0x80) return b;
    // Counts the continuation bytes that the lead announces; -1 marks a stray continuation byte,
    // 80 to BF.
    int extra = b >= 0xF0 ? 3 : b >= 0xE0 ? 2 : b >= 0xC0 ? 1 : -1;
    if (extra < 0 || b > 0xF4 || i + extra > text.size()) return kReplacement;
    // Keeps the lead's payload: mask 0x1F for one extra byte, 0x0F for two, 0x07 for three.
    char32_t c = b & (0x3F >> extra);
    for (int k = 0; k < extra; ++k) {
        unsigned char next = text[i + k];
        // i still stands just after the lead, so what follows is decoded afresh: C3 41 gives
        // U+FFFD and then 'A'.
        if ((next & 0xC0) != 0x80) return kReplacement;
        c = (c << 6) | (next & 0x3F);
    }
    static constexpr char32_t kMin[] = {0, 0x80, 0x800, 0x10000};
    // The minimum rejects overlong forms, such as C0 80, which would decode to 0 with one extra
    // byte.
    if (c < kMin[extra] || c > 0x10FFFF || isSurrogate(c)) return kReplacement;
    i += extra;
    return c;
}

} // namespace

std::string ToUtf8(std::wstring_view text) {
    std::string out;
    out.reserve(text.size());
    if constexpr (sizeof(wchar_t) == 2) {
        std::u16string_view u(reinterpret_cast<const char16_t*>(text.data()), text.size());
        for (wchar_t c : FromUtf16(u))
            appendUtf8(out, char32_t(c));
    } else {
        for (wchar_t c : text)
            appendUtf8(out, char32_t(c));
    }
    return out;
}

std::wstring FromUtf8(std::string_view text) {
    std::u32string code;
    for (size_t i = 0; i < text.size();)
        code += decodeUtf8(text, i);
    if constexpr (sizeof(wchar_t) == 2) {
        std::wstring out;
        for (char32_t c : code) {
            std::u16string u = ToUtf16(std::wstring(1, wchar_t(c)));
            out.append(u.begin(), u.end());
        }
        return out;
    } else {
        // A four-byte wchar_t holds any code point, so each is copied as one character.
        return std::wstring(code.begin(), code.end());
    }
}

std::u16string ToUtf16(std::wstring_view text) {
    std::u16string out;
    out.reserve(text.size());
    for (wchar_t w : text) {
        char32_t c = char32_t(w);
        if constexpr (sizeof(wchar_t) == 2) {
            out += char16_t(c);
        } else if (c > 0x10FFFF || isSurrogate(c)) {
            out += char16_t(kReplacement);
        } else if (c >= 0x10000) {
            // U+1F600 leaves 0xF600; its upper ten bits 0x3D give D83D and its lower ten 0x200
            // give DE00.
            c -= 0x10000;
            out += char16_t(0xD800 + (c >> 10));
            out += char16_t(0xDC00 + (c & 0x3FF));
        } else {
            out += char16_t(c);
        }
    }
    return out;
}

std::wstring FromUtf16(std::u16string_view text) {
    std::wstring out;
    out.reserve(text.size());
    for (size_t i = 0; i < text.size(); ++i) {
        char32_t c = text[i];
        if constexpr (sizeof(wchar_t) == 2) {
            out += wchar_t(c);
            continue;
        }
        // The bounds test comes before text[i + 1] is read, so a high surrogate at the end counts
        // as unpaired and is replaced.
        if (c >= 0xD800 && c <= 0xDBFF && i + 1 < text.size() && text[i + 1] >= 0xDC00 &&
            text[i + 1] <= 0xDFFF) {
            // Reverses ToUtf16's split: D83D DE00 gives 0x10000 + 0xF400 + 0x200 = U+1F600. The
            // increment skips the low half.
            c = 0x10000 + ((c - 0xD800) << 10) + (text[++i] - 0xDC00);
        } else if (isSurrogate(c)) {
            c = kReplacement;
        }
        out += wchar_t(c);
    }
    return out;
}

std::string ToNativePath(std::wstring_view path) {
    std::string out = ToUtf8(path);
    // Working on bytes is enough, as UTF-8 never uses the backslash's value inside a longer
    // sequence.
    for (char& c : out)
        if (c == '\\') c = '/';
    return out;
}

} // namespace WideText
