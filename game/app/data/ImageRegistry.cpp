/*
 * Holds five shared picture sheets and a map of further images in one process-wide object, built
 * on the first request. The sheets are public handles that callers use directly, while numbered
 * images go in through Register and come out through Find.
 */
#include "game/app/data/ImageRegistry.h"

#include "framework/game/image/FileImage.h"

namespace Qor {

namespace {

Vesk::Ptr<Vesk::Game::Image> fileImage(const wchar_t* file) {
    return Vesk::MakePtr<Vesk::Game::FileImage>(file);
}

} // namespace

ImageRegistry& ImageRegistry::GetInstance() {
    static ImageRegistry registry;
    return registry;
}

ImageRegistry::ImageRegistry()
    : items(fileImage(L"img/アイテム.png")), dreamItems(fileImage(L"img/夢アイテム.png")),
      nameCharacters(fileImage(L"img/入力文字.png")),
      characterSet(fileImage(L"img/文字セット.png")),
      characterSet2(fileImage(L"img/文字セット2.png")) {}

void ImageRegistry::Register(int id, const wchar_t* file) {
    // Tested before the image is made, so a repeated id costs no second FileImage.
    if (images.count(id)) return;
    images.emplace(id, fileImage(file));
}

Vesk::Ptr<Vesk::Game::Image> ImageRegistry::Find(int id) const {
    auto it = images.find(id);
    return it == images.end() ? Vesk::Ptr<Vesk::Game::Image>() : it->second;
}

// The registry object itself stays usable: ids can be registered again afterwards, but nothing
// here loads the five sheets a second time.
void ImageRegistry::ClearMembers() {
    items.Reset();
    dreamItems.Reset();
    nameCharacters.Reset();
    characterSet.Reset();
    characterSet2.Reset();
    images.clear();
}

} // namespace Qor
