// Conversions between wide strings and UTF-8 / UTF-16; wchar_t is UTF-32 here, UTF-16 on Windows.
#pragma once

#include <string>
#include <string_view>

namespace WideText {

std::string ToUtf8(std::wstring_view text);
std::wstring FromUtf8(std::string_view text);
std::u16string ToUtf16(std::wstring_view text);
std::wstring FromUtf16(std::u16string_view text);

// A path for POSIX: UTF-8 with '\' turned into '/'.
std::string ToNativePath(std::wstring_view path);

} // namespace WideText
