#include "game/engine/Item.h"

#include "framework/game/image/DivImage.h"
#include "framework/game/image/ExtendImage.h"
#include "game/app/data/ImageRegistry.h"
#include "game/engine/GamePanel.h"
#include "game/engine/StateHash.h"

namespace Qor {

namespace {

constexpr uint32_t kCellSize = 32;
// Dream items show their cell at a quarter of its size.
constexpr uint32_t kDreamSize = 8;
constexpr int32_t kKinds = 9;
// Kinds from here on home at once and draw no random numbers.
constexpr int32_t kFirstDreamKind = 3;
constexpr float kDreamHomingSpeed = 8.0f;

struct Cell {
    uint32_t x, y;
};

// Kinds 0 to 2: item sheet cells of the image and of its glow.
constexpr Cell kPointCells[kFirstDreamKind] = {{0, 0}, {32, 0}, {64, 0}};
constexpr uint32_t kGlowRow = 128;
// Kinds 3 to 8: dream sheet cells.
constexpr Cell kDreamCells[kKinds - kFirstDreamKind] = {{64, 0}, {0, 32}, {32, 0},
                                                        {0, 0},  {0, 96}, {0, 64}};

Vesk::Ptr<Vesk::Game::Image> cellOf(const Vesk::Ptr<Vesk::Game::Image>& sheet, Cell cell) {
    if (!sheet) return {};
    return Vesk::MakePtr<Vesk::Game::DivImage>(sheet, cell.x, cell.y, kCellSize, kCellSize);
}

} // namespace

Item::Item(float x, float y, float dx, float dy, int32_t kind)
    : Character(Vesk::Ptr<Shape, 0>(), x, y), kind(kind) {
    // 2d/T, then -2d/T^2: each step adds the acceleration before it moves.
    const float px = (dx * 2.0f) * 0.025f;
    const float py = (dy * 2.0f) * 0.025f;
    ax = px * -0.025f;
    ay = py * -0.025f;
    vx = px + ax * -0.5f;
    vy = py + ay * -0.5f;
    takeImages();
    if (kind == 7 || kind == 8) popTimer = 1;
    if (kind >= kFirstDreamKind) homingSpeed = kDreamHomingSpeed;
    if (kind < kFirstDreamKind) {
        const float u1 = gamePanel->NextUniform();
        spin = Angle(u1 * 360.0f);
        const float u2 = gamePanel->NextUniform();
        spinStep = Angle(u2 * 0.5f + 1.2f);
        spin.GetCos();
        spinStep.GetCos();
    }
}

void Item::takeImages() {
    const ImageRegistry& registry = ImageRegistry::GetInstance();
    if (kind >= 0 && kind < kFirstDreamKind) {
        const Cell cell = kPointCells[kind];
        image = cellOf(registry.items, cell);
        glowImage = cellOf(registry.items, {cell.x, kGlowRow});
    } else if (kind >= kFirstDreamKind && kind < kKinds) {
        Vesk::Ptr<Vesk::Game::Image> cell =
            cellOf(registry.dreamItems, kDreamCells[kind - kFirstDreamKind]);
        if (cell) image = Vesk::MakePtr<Vesk::Game::ExtendImage>(cell, kDreamSize, kDreamSize);
    }
}

void Item::Draw(Vesk::Game::Graphics2D*) {}

void Item::AddToHash(StateHash& hash) const {
    Character::AddToHash(hash);
    hash.Add("kind", kind);
}

} // namespace Qor
