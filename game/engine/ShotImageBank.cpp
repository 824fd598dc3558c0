/*
 * Builds two tables once, from kind number to the pictures and hit shape of a bullet, and to the
 * two pictures of a laser. The constructor walks the group table, cuts cells out of each sheet and
 * files them under consecutive kinds. After that the lookups only read, and a kind that was never
 * filed gets a default record instead of an error.
 */
#include "game/engine/ShotImageBank.h"

#include "framework/game/image/DivImage.h"
#include "framework/game/image/ExtendImage.h"
#include "framework/game/image/FileImage.h"

namespace Qor {

namespace {

using ImagePtr = Vesk::Ptr<Vesk::Game::Image>;

constexpr uint32_t kSpawnCell = 32;
constexpr int32_t kSpawnColumns = 4;
constexpr int32_t kLastSpawnColour = 15;
constexpr int32_t kLaserKinds = 14;
// Kinds 0 to 6 take the odd 32-pixel columns of the laser sheet, 7 to 13 the even ones.
constexpr int32_t kFirstEvenColumnLaser = 7;
constexpr uint32_t kLaserColumnWidth = 32;
constexpr uint32_t kLaserBodyHeight = 38;
constexpr uint32_t kLaserCapHeight = 90;

// A group of bullet kinds cut from one sheet in rows of `columns` cells.
struct BulletGroup {
    const wchar_t* sheet;
    // The group covers firstKind to firstKind + count - 1. These ranges must stay apart, because a
    // kind holds one record.
    int32_t firstKind;
    int32_t count;
    int32_t columns;
    uint32_t cellWidth;
    uint32_t cellHeight;
    // Takes the index within the group, not the kind, and returns a cell of the spawn sheet from 0
    // to 15.
    int32_t (*spawnColour)(int32_t i);
    // Side length the 32-pixel spawn cell is resized to.
    uint32_t spawnSize;
    float radius;
};

int32_t sameColour(int32_t i) {
    return i;
}

int32_t pairColour(int32_t i) {
    // Two neighbouring kinds share a colour: 4 and 5 give 2, and the last index, 31, gives 15.
    return i / 2;
}

// Rows of four per colour, the fifth and sixth colours exchanged.
int32_t riceColour(int32_t i) {
    // Indexes 16 to 19 are colour 4 and return 5; 20 to 23 are colour 5 and return 4.
    const int32_t colour = i / 4;
    return colour == 4 ? 5 : colour == 5 ? 4 : colour;
}

int32_t lastColour(int32_t) {
    return kLastSpawnColour;
}

// A cell size of 0: the sheet itself is the picture.
constexpr BulletGroup kBulletGroups[] = {
    {L"img/色玉.png", 0, 16, 4, 32, 32, sameColour, 40, 8.0f},
    {L"img/小玉.png", 16, 16, 4, 8, 8, sameColour, 16, 3.5f},
    {L"img/中玉.png", 32, 16, 4, 16, 16, sameColour, 32, 7.0f},
    {L"img/大玉.png", 48, 16, 4, 32, 32, sameColour, 64, 14.0f},
    {L"img/細玉.png", 64, 16, 4, 16, 16, sameColour, 24, 3.0f},
    {L"img/クリスタル.png", 80, 16, 4, 64, 64, sameColour, 52, 7.0f},
    {L"img/ダイヤ.png", 96, 16, 4, 16, 16, sameColour, 24, 3.0f},
    {L"img/弾丸.png", 112, 32, 8, 8, 8, pairColour, 14, 2.5f},
    {L"img/米弾.png", 144, 24, 8, 8, 16, riceColour, 20, 3.5f},
    {L"img/ナイフ.png", 168, 1, 1, 0, 0, lastColour, 20, 3.0f},
    {L"img/ナイフ2.png", 169, 1, 1, 0, 0, lastColour, 36, 4.0f},
};

ImagePtr cellOf(const ImagePtr& sheet, uint32_t x, uint32_t y, uint32_t width, uint32_t height) {
    return Vesk::MakePtr<Vesk::Game::DivImage>(sheet, x, y, width, height);
}

// A new object on every call: kinds that show the same colour do not share it.
ImagePtr spawnImageOf(const ImagePtr& spawnSheet, int32_t colour, uint32_t size) {
    // Colour 6 lies in column 2 of row 1, so its cell starts at (64, 32).
    const uint32_t x = uint32_t(colour % kSpawnColumns) * kSpawnCell;
    const uint32_t y = uint32_t(colour / kSpawnColumns) * kSpawnCell;
    return Vesk::MakePtr<Vesk::Game::ExtendImage>(cellOf(spawnSheet, x, y, kSpawnCell, kSpawnCell),
                                                  size, size);
}

} // namespace

ShotImageBank& ShotImageBank::GetInstance() {
    // Built on the first call, which therefore does all the work of the constructor; later calls
    // return the same bank.
    static ShotImageBank bank;
    return bank;
}

ShotImageBank::ShotImageBank() {
    const ImagePtr spawnSheet = Vesk::MakePtr<Vesk::Game::FileImage>(L"img/発生エフェクト.png");
    for (const BulletGroup& group : kBulletGroups) {
        const ImagePtr sheet = Vesk::MakePtr<Vesk::Game::FileImage>(group.sheet);
        // One circle serves the whole group, so changing its radius through one record would
        // change every kind in it.
        const Vesk::Ptr<Shape, 0> circle = Vesk::MakePtr<Circle>(group.radius);
        for (int32_t i = 0; i < group.count; ++i) {
            BulletImageSet record;
            // Cells run left to right, then down. In the group of 8 by 16 cells with 8 columns,
            // index 10 is column 2 of row 1, at (16, 16). A zero width must be caught here, as it
            // marks a sheet used whole.
            if (group.cellWidth == 0)
                record.image = sheet;
            else
                record.image = cellOf(sheet, uint32_t(i % group.columns) * group.cellWidth,
                                      uint32_t(i / group.columns) * group.cellHeight,
                                      group.cellWidth, group.cellHeight);
            record.spawnImage = spawnImageOf(spawnSheet, group.spawnColour(i), group.spawnSize);
            record.hitShape = circle;
            bullets.emplace(group.firstKind + i, std::move(record));
        }
    }
    const ImagePtr laserSheet = Vesk::MakePtr<Vesk::Game::FileImage>(L"img/レーザー.png");
    for (int32_t kind = 0; kind < kLaserKinds; ++kind) {
        // Kinds 0, 1 and 6 start at x = 32, 96 and 416; kinds 7, 8 and 13 at 0, 64 and 384.
        // Together the 14 kinds fill 448 pixels without overlap.
        const uint32_t x = kind < kFirstEvenColumnLaser
                               ? kLaserColumnWidth + 2 * kLaserColumnWidth * uint32_t(kind)
                               : 2 * kLaserColumnWidth * uint32_t(kind - kFirstEvenColumnLaser);
        // The braces fill the fields in declaration order: first the 90-pixel piece that starts at
        // y = 38, then the 38-pixel piece above it. Swapping the two would still compile.
        lasers.emplace(
            kind, LaserImageSet{
                      cellOf(laserSheet, x, kLaserBodyHeight, kLaserColumnWidth, kLaserCapHeight),
                      cellOf(laserSheet, x, 0, kLaserColumnWidth, kLaserBodyHeight)});
    }
}

const BulletImageSet& ShotImageBank::GetBullet(int32_t kind) const {
    const auto found = bullets.find(kind);
    // Both branches name a stored record, so the reference points into the bank and nothing is
    // copied.
    return found == bullets.end() ? defaultBullet : found->second;
}

const LaserImageSet& ShotImageBank::GetLaser(int32_t kind) const {
    const auto found = lasers.find(kind);
    return found == lasers.end() ? defaultLaser : found->second;
}

} // namespace Qor
