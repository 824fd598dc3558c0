/*
 * Checks WideText's conversions between wide strings, UTF-8 and UTF-16 by round trips, exact
 * encodings and malformed input, and then the slashes of native paths.
 */
#include "wcharconv.h"

#include <gtest/gtest.h>

namespace {

TEST(WideTextTest, RoundTripsEveryPlane) {
    const std::wstring samples[] = {L"", L"score.dat", L"シナリオ/02：Stage1.txt", L"\U0001F600x"};
    for (const std::wstring& s : samples) {
        EXPECT_EQ(WideText::FromUtf8(WideText::ToUtf8(s)), s);
        EXPECT_EQ(WideText::FromUtf16(WideText::ToUtf16(s)), s);
    }
    // Beyond U+FFFF a surrogate pair is needed: 0x1F600 - 0x10000 = 0xF600, whose upper ten bits
    // 0x3D give D83D and lower ten bits 0x200 give DE00.
    EXPECT_EQ(WideText::ToUtf16(L"\U0001F600"), std::u16string(u"\xD83D\xDE00"));
    EXPECT_EQ(WideText::ToUtf8(L"ス"), "\xE3\x82\xB9");
}

TEST(WideTextTest, MalformedInputBecomesReplacementCharacters) {
    struct Case {
        const char* name;
        std::string utf8;
        std::wstring wide;
    } cases[] = {
        {"lone continuation",
         "\x80"
         "a",
         L"\uFFFDa"},
        {"truncated sequence", "a\xE3\x82", L"a\uFFFD\uFFFD"},
        {"overlong slash", "\xC0\xAF", L"\uFFFD\uFFFD"},
        {"encoded surrogate", "\xED\xA0\x80", L"\uFFFD\uFFFD\uFFFD"},
        {"beyond U+10FFFF", "\xF4\x90\x80\x80", L"\uFFFD\uFFFD\uFFFD\uFFFD"},
    };
    // Each undecodable byte yields its own U+FFFD, not one per sequence: the cut-off E3 82 becomes
    // two and F4 90 80 80 four.
    for (const Case& c : cases)
        EXPECT_EQ(WideText::FromUtf8(c.utf8), c.wide) << c.name;
    EXPECT_EQ(WideText::FromUtf16(u"\xD800"
                                  "a"),
              L"\uFFFDa");
}

TEST(WideTextTest, NativePathsUseForwardSlashes) {
    EXPECT_EQ(WideText::ToNativePath(L"C:\\game\\config.ini"), "C:/game/config.ini");
}

} // namespace
