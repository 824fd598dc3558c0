// The shared sheets and the id table.
#include "game/app/data/ImageRegistry.h"

#include "tests/game/app/ScreenTestSupport.h"
#include "framework/game/image/FileImage.h"

namespace {

// The dynamic_cast gives null for an empty handle as well as for another kind of image, so both
// come back as the marker text and fail the comparison instead of crashing.
std::wstring memberOf(const Vesk::Ptr<Vesk::Game::Image>& image) {
    auto* file = dynamic_cast<Vesk::Game::FileImage*>(image.Get());
    return file ? file->impl->name : L"(not a file image)";
}

TEST(ImageRegistryTest, HoldsTheFiveSheetsOfTheArchive) {
    Qor::ImageRegistry& registry = Qor::ImageRegistry::GetInstance();
    EXPECT_EQ(&registry, &Qor::ImageRegistry::GetInstance());
    // The sheet field refers to the registry's own handle, so the table adds no reference count.
    struct Case {
        const Vesk::Ptr<Vesk::Game::Image>& sheet;
        const wchar_t* member;
    } cases[] = {
        {registry.items, L"img/アイテム.png"},
        {registry.dreamItems, L"img/夢アイテム.png"},
        {registry.nameCharacters, L"img/入力文字.png"},
        {registry.characterSet, L"img/文字セット.png"},
        {registry.characterSet2, L"img/文字セット2.png"},
    };
    for (const Case& c : cases) {
        std::string name = WideText::ToUtf8(c.member);
        // An empty handle ends the test here, before GetWidth is called through it.
        ASSERT_TRUE(c.sheet) << name;
        EXPECT_EQ(memberOf(c.sheet), c.member) << name;
        EXPECT_GT(c.sheet->GetWidth(), 0u) << name << " is loaded from data.dat";
    }
    // The character set's highlighted words lie 512 rows below the normal ones.
    EXPECT_GE(registry.characterSet->GetHeight(), 917u);
    // Another handle of a sheet's member shares its texture.
    Vesk::Game::FileImage again(L"img/文字セット.png");
    EXPECT_EQ(again.impl.Get(),
              dynamic_cast<Vesk::Game::FileImage*>(registry.characterSet.Get())->impl.Get());
}

TEST(ImageRegistryTest, FirstRegistrationOfAnIdStays) {
    Qor::ImageRegistry& registry = Qor::ImageRegistry::GetInstance();
    registry.Register(100, L"img/敵死亡.png");
    // This second call for id 100 must change nothing, while the same member is accepted under the
    // fresh id 101: ids are unique, members needn't be.
    registry.Register(100, L"img/魔法陣.png");
    registry.Register(101, L"img/魔法陣.png");
    EXPECT_EQ(memberOf(registry.Find(100)), L"img/敵死亡.png");
    EXPECT_EQ(memberOf(registry.Find(101)), L"img/魔法陣.png");
    EXPECT_FALSE(registry.Find(5));
    EXPECT_FALSE(registry.Find(102));

    // Find hands out a counted copy.
    Vesk::Ptr<Vesk::Game::Image> found = registry.Find(100);
    Vesk::WeakPtr<Vesk::Game::Image> watch(found);
    // With this handle emptied, only the registry can still keep the image alive, and the weak
    // handle tests that without holding a count itself.
    found.Reset();
    EXPECT_TRUE(watch.Lock()) << "the registry keeps its own reference";
    // The registry outlives this test. If the entries stayed, a later Register with these ids
    // would be ignored.
    registry.images.erase(100);
    registry.images.erase(101);
}

TEST(ImageRegistryTest, ClearMembersReleasesEverySheetAndRegisteredImage) {
    Qor::ImageRegistry& registry = Qor::ImageRegistry::GetInstance();
    // The registry is the program's one instance: keep the sheets to put them back afterwards.
    Qor::ImageRegistry::ImageMap savedImages = registry.images;
    // These copies keep the sheets alive through ClearMembers. Their order must match the
    // assignments at the end of the test.
    Vesk::Ptr<Vesk::Game::Image> sheets[] = {registry.items, registry.dreamItems,
                                             registry.nameCharacters, registry.characterSet,
                                             registry.characterSet2};
    // Registered after savedImages was copied, so that copy holds no reference to this image and
    // can't keep it alive.
    registry.Register(107, L"img/魔法陣.png");
    // The handle returned by Find is a temporary that ends with this statement, which leaves the
    // registry as the only owner.
    Vesk::WeakPtr<Vesk::Game::Image> registered(registry.Find(107));
    ASSERT_TRUE(registered.Lock());

    registry.ClearMembers();
    EXPECT_FALSE(registry.items || registry.dreamItems || registry.nameCharacters ||
                 registry.characterSet || registry.characterSet2);
    EXPECT_TRUE(registry.images.empty());
    EXPECT_FALSE(registry.Find(107));
    EXPECT_FALSE(registered.Lock()) << "the registry held the only reference";

    // Without this, later users of the registry in the same process would find no sheets.
    registry.items = sheets[0];
    registry.dreamItems = sheets[1];
    registry.nameCharacters = sheets[2];
    registry.characterSet = sheets[3];
    registry.characterSet2 = sheets[4];
    registry.images = savedImages;
}

} // namespace
