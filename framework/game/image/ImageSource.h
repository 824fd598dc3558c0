// Where texture images read their members from: one function from a member name to an input
// stream, set once by the program's start-up. Until then names are file paths.
#pragma once

#include <string>

#include "framework/core/Ptr.h"
#include "framework/core/Stream.h"

namespace Vesk::Game {

// A stream that cannot be opened is returned closed (or empty); the image is then 0 x 0.
using ImageSourceFunction = Ptr<InStream> (*)(const std::wstring& name);

extern ImageSourceFunction ImageSource;

// The default: the name as a path of a file.
Ptr<InStream> OpenImageFile(const std::wstring& name);

} // namespace Vesk::Game
