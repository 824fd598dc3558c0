/*
 * Keeps one lasting beam that fades in and out instead of firing separate shots. Its inputs are
 * active and the anchor: each update turns active into level, and level decides whether there is a
 * hit shape and how opaque the pictures are. The position x, y is a result, set by aim to the
 * middle of the hit rectangle, so drawing goes by the anchor instead.
 */
#include "game/engine/LaserPShot.h"

#include <algorithm>

#include "framework/game/graphics/Graphics2D.h"
#include "framework/game/image/FillImage.h"
#include "framework/game/image/PluralImage.h"
#include "game/engine/GamePanel.h"
#include "game/engine/Player.h"
#include "game/engine/StateHash.h"

namespace Qor {

namespace {

constexpr float kBeamWidth = 8.0f;
// The beam reaches up to the top of the removal margin.
constexpr float kReachAbove = 53.0f;
constexpr float kMinLength = 10.0f;
constexpr uint32_t kBeamHeight = 576;
constexpr int32_t kFullAlpha = 192;

} // namespace

LaserPShot::LaserPShot(Vesk::Ptr<Vesk::Game::Image> muzzle, Vesk::Ptr<Vesk::Game::Image> beam,
                       float x, float y)
    : PShot(1, Vesk::Ptr<Shape, 0>(), x, y), anchorX(x), anchorY(y), muzzleImage(std::move(muzzle)),
      beamImage(std::move(beam)) {
    // The rectangle's middle lies above y = 0 whenever the anchor is higher than 53, so leaving
    // the field must not remove the laser.
    removeOffField = false;
    piercing = true;
}

void LaserPShot::Update() {
    PShot::Update();
    level = active ? std::min(level + 1, kFullLevel) : std::max(level - 1, 0);
    // Comes after the fade so that it overrides active: the beam vanishes at once and builds up
    // again from 1 when the timer has run out.
    if (gamePanel->player->deathTimer > 0) level = 0;
    if (level == 0) {
        // Only detaches the rectangle; beamShape keeps it for the next time the beam is on.
        SetShape(Vesk::Ptr<Shape, 0>());
        return;
    }
    aim();
}

// The rectangle from the anchor up, centred on its middle; hits count double every third step
// of the laser's life.
void LaserPShot::aim() {
    // With the anchor at y = 500 the length is 553 and the middle 223.5, which puts the top at
    // -53. The minimum applies once the anchor is above -43.
    const float length = std::max(anchorY + kReachAbove, kMinLength);
    if (!beamShape) {
        beamShape = Vesk::MakePtr<Rectangle>(kBeamWidth, length);
    } else {
        // This cast and the one in AddToHash rely on beamShape holding nothing but a Rectangle.
        auto& rectangle = static_cast<Rectangle&>(*beamShape);
        rectangle.height = length;
        Angle upright;
        rectangle.SetAngle(upright);
    }
    SetShape(beamShape);
    x = anchorX;
    y = anchorY - length * 0.5f;
    // The count also runs while the beam is off, so the first step of a new beam may have either
    // power.
    power = frame % 3 == 0 ? 2 : 1;
}

void LaserPShot::Draw(Vesk::Game::Graphics2D* graphics) {
    if (level == 0) return;
    graphics->blend = Vesk::Game::kBlendAdditive;
    // Multiplies before dividing, since level / kFullLevel in integers would be 0 until full. Full
    // level gives 192, so the beam stays partly transparent. Hits do not depend on this: the
    // rectangle has its full width from level 1.
    graphics->SetAlpha(std::clamp(level * kFullAlpha / kFullLevel, 0, 255));
    graphics->DrawCentered(muzzleImage, anchorX, anchorY);
    if (beamImage)
        beamImage->Draw(graphics->GetAccepter(), anchorX - 4.0f,
                        anchorY - 4.0f - float(beamImage->GetHeight()), false);
    graphics->SetAlpha(255);
    graphics->blend = Vesk::Game::kBlendAlpha;
}

void LaserPShot::AddToHash(StateHash& hash) const {
    PShot::AddToHash(hash);
    hash.Add("anchorX", anchorX);
    hash.Add("anchorY", anchorY);
    hash.Add("beamHeight", beamShape ? static_cast<const Rectangle&>(*beamShape).height : 0.0f);
    hash.Add("level", level);
    hash.Add("active", active);
}

Vesk::Ptr<Vesk::Game::Image> MakeBeamImage() {
    using Vesk::Game::FillImage;
    // Red rises by 28 from column to column, which shades the beam from cyan edges to a nearly
    // white core.
    const Vesk::Ptr<Vesk::Game::Image> fills[] = {
        Vesk::MakePtr<FillImage>(1u, kBeamHeight, D3DCOLOR_ARGB(255, 140, 255, 255)),
        Vesk::MakePtr<FillImage>(1u, kBeamHeight, D3DCOLOR_ARGB(255, 168, 255, 255)),
        Vesk::MakePtr<FillImage>(1u, kBeamHeight, D3DCOLOR_ARGB(255, 196, 255, 255)),
        Vesk::MakePtr<FillImage>(2u, kBeamHeight, D3DCOLOR_ARGB(255, 224, 255, 255)),
    };
    // Mirrored around the 2-pixel core at x = 3: the widths 1, 1, 1, 2, 1, 1, 1 fill the 8 pixels
    // without a gap.
    const Vesk::Game::PluralImageInfo columns[] = {
        {.image = fills[0], .x = 0}, {.image = fills[1], .x = 1}, {.image = fills[2], .x = 2},
        {.image = fills[3], .x = 3}, {.image = fills[2], .x = 5}, {.image = fills[1], .x = 6},
        {.image = fills[0], .x = 7},
    };
    // The size must match the number of columns, as the copy below does not grow the array.
    Vesk::Array<Vesk::Game::PluralImageInfo> members =
        Vesk::MakeArray<Vesk::Game::PluralImageInfo>(7);
    std::copy(std::begin(columns), std::end(columns), members.begin());
    return Vesk::MakePtr<Vesk::Game::PluralImage>(members, uint32_t(kBeamWidth), kBeamHeight);
}

} // namespace Qor
