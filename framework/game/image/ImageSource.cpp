/*
 * Holds the replaceable opener for image streams, which starts out reading plain files.
 */
#include "ImageSource.h"

#include "framework/core/FileInStream.h"

namespace Vesk::Game {

ImageSourceFunction ImageSource = OpenImageFile;

Ptr<InStream> OpenImageFile(const std::wstring& name) {
    return MakePtr<FileInStream>(name.c_str());
}

} // namespace Vesk::Game
