// The picture sheets many screens and play-field objects draw from, and the images registered
// under integer ids (the enemy sheets).
#pragma once

#include <functional>
#include <map>

#include "framework/core/AllocatorForSTL.h"
#include "framework/core/Noncopyable.h"
#include "framework/core/Ptr.h"
#include "framework/game/image/Image.h"

namespace Qor {

class ImageRegistry : public Vesk::Noncopyable {
public:
    using ImageMap =
        std::map<int, Vesk::Ptr<Vesk::Game::Image>, std::less<int>,
                 Vesk::AllocatorForSTL<std::pair<const int, Vesk::Ptr<Vesk::Game::Image>>>>;

    // Made by the first call (loading the five sheets), destroyed at exit.
    static ImageRegistry& GetInstance();

    // The first image registered under an id stays; later ones are dropped.
    void Register(int id, const wchar_t* file);
    // Empty when the id was never registered.
    Vesk::Ptr<Vesk::Game::Image> Find(int id) const;
    // Releases every sheet and registered image.
    void ClearMembers();

    Vesk::Ptr<Vesk::Game::Image> items;          // "img/アイテム.png"
    Vesk::Ptr<Vesk::Game::Image> dreamItems;     // "img/夢アイテム.png"
    Vesk::Ptr<Vesk::Game::Image> nameCharacters; // "img/入力文字.png"
    Vesk::Ptr<Vesk::Game::Image> characterSet;   // "img/文字セット.png"
    Vesk::Ptr<Vesk::Game::Image> characterSet2;  // "img/文字セット2.png"
    ImageMap images;

private:
    ImageRegistry();
    ~ImageRegistry() = default;
};

} // namespace Qor
