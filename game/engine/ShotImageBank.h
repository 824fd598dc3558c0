// The table that turns a bullet kind or a laser kind into its pictures and its hit shape, built
// once from the bullet sheets and shared by every bullet and laser.
#pragma once

#include <cstdint>
#include <functional>
#include <map>

#include "framework/core/AllocatorForSTL.h"
#include "framework/core/Noncopyable.h"
#include "framework/core/Ptr.h"
#include "framework/game/image/Image.h"
#include "game/engine/Shape.h"

namespace Qor {

struct BulletImageSet {
    Vesk::Ptr<Vesk::Game::Image> image;
    // Shown while the bullet waits behind a delay effect.
    Vesk::Ptr<Vesk::Game::Image> spawnImage;
    // One circle shared by every kind of a group.
    Vesk::Ptr<Shape, 0> hitShape;
};

struct LaserImageSet {
    // The end piece; the whole body of a short laser.
    Vesk::Ptr<Vesk::Game::Image> capImage;
    Vesk::Ptr<Vesk::Game::Image> bodyImage;
};

class ShotImageBank : public Vesk::Noncopyable {
public:
    template <class Record>
    using Table = std::map<int32_t, Record, std::less<int32_t>,
                           Vesk::AllocatorForSTL<std::pair<const int32_t, Record>>>;

    // Built by the first call, loading thirteen sheets; read-only afterwards.
    static ShotImageBank& GetInstance();

    // The record of a kind, or the empty default for a kind the bank lacks.
    const BulletImageSet& GetBullet(int32_t kind) const;
    const LaserImageSet& GetLaser(int32_t kind) const;

    Table<BulletImageSet> bullets;
    BulletImageSet defaultBullet;
    Table<LaserImageSet> lasers;
    LaserImageSet defaultLaser;

private:
    ShotImageBank();
    ~ShotImageBank() = default;
};

} // namespace Qor
