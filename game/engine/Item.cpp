#include "game/engine/Item.h"

#include "framework/game/graphics/Graphics2D.h"
#include "framework/game/image/DivImage.h"
#include "framework/game/image/ExtendImage.h"
#include "game/app/data/ImageRegistry.h"
#include "game/engine/GamePanel.h"
#include "game/engine/Player.h"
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
// A point item homes once the player is strictly inside 120 pixels.
constexpr float kHomingDistanceSquared = 14400.0f;
constexpr float kPointHomingSpeed = 3.0f;
constexpr float kHomingSpeedStep = 0.2f;
constexpr float kTopHomingSpeed = 10.0f;
constexpr float kRadius = 8.0f;
constexpr float kGravity = 0.1f;
// The pop timer's value at which the fall stops accelerating, at 2 pixels a step.
constexpr int32_t kFallEnd = -20;
// What a homing item drops at when the player starts dying.
constexpr float kDropSpeed = 2.0f;
// 100 pixels below the play field.
constexpr float kBottom = 687.0f;
// Rewards are drawn at twice their size.
constexpr float kRewardScale = 2.0f;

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

void Item::Update() {
    --popTimer;
    if (popTimer == 0) {
        vx = vy = 0.0f;
        ax = 0.0f;
        ay = kGravity;
        hitShape = Vesk::MakePtr<Circle>(kRadius);
    } else if (popTimer == kFallEnd) {
        ay = 0.0f;
    }
    // The update goes on: the item still moves in the step it is erased.
    if (gamePanel->player->deathTimer > 0 && kind >= kFirstDreamKind) Erase();
    vx += ax;
    vy += ay;
    if (popTimer <= 0) home();
    if (kind < kFirstDreamKind) spin += spinStep;
    x += vx;
    y += vy;
    ++frame;
    if (y > kBottom && homingSpeed == 0.0f) Erase();
}

// Once homing, the item flies at the player until it is taken or the player starts dying.
void Item::home() {
    const Player& player = *gamePanel->player;
    if (homingSpeed == 0.0f) {
        const float dx = x - player.x;
        const float dy = y - player.y;
        if (player.barrierOn)
            homingSpeed = kDreamHomingSpeed;
        else if (dx * dx + dy * dy < kHomingDistanceSquared)
            homingSpeed = kPointHomingSpeed;
    }
    if (homingSpeed <= 0.0f) return;
    if (player.deathTimer > 0) {
        vx = 0.0f;
        vy = kDropSpeed;
        ax = ay = 0.0f;
        homingSpeed = 0.0f;
        return;
    }
    if (homingSpeed < kTopHomingSpeed) homingSpeed += kHomingSpeedStep;
    Angle heading(player.x - x, player.y - y, false);
    vx = homingSpeed * heading.GetCos();
    vy = homingSpeed * heading.GetSin();
}

// Kinds 0 to 2 glow additively under their turning picture; dream items keep the context's blend.
void Item::Draw(Vesk::Game::Graphics2D* graphics) {
    if (kind >= kFirstDreamKind) {
        graphics->DrawCentered(image, x, y);
        return;
    }
    Vesk::Game::VertexAccepter* accepter = graphics->GetAccepter();
    Angle turn = spin;
    const float scale = kind == 0 ? 1.0f : kRewardScale;
    graphics->blend = Vesk::Game::kBlendAdditive;
    if (kind == 0)
        graphics->DrawCentered(glowImage, x, y);
    else if (glowImage)
        glowImage->DrawTransformed(accepter, x, y, scale, 0.0f, false);
    graphics->blend = Vesk::Game::kBlendAlpha;
    if (image)
        image->DrawTransformed(accepter, x, y, scale * turn.GetCos(), scale * turn.GetSin(), false);
}

void Item::AddToHash(StateHash& hash) const {
    Character::AddToHash(hash);
    hash.Add("kind", kind);
    hash.Add("ax", ax);
    hash.Add("ay", ay);
    hash.Add("pop timer", popTimer);
    hash.Add("homing speed", homingSpeed);
}

} // namespace Qor
