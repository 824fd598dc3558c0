// The caption of the message boxes the game and its updater show, apart from the "Error" box.
#pragma once

namespace Qor {

inline constexpr wchar_t kBoxCaption[] = L"Karvelle　～Tessmoor～";

} // namespace Qor
