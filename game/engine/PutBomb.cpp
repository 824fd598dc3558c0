/*
 * Runs a bomb whose hit circle, picture size and opacity all follow the frame counter, until the
 * counter reaches its life and the bomb erases itself.
 */
#include "game/engine/PutBomb.h"

#include <algorithm>

#include "framework/game/graphics/Graphics2D.h"

namespace Qor {

namespace {

constexpr int32_t kGrowSteps = 15;
constexpr int32_t kLife = 260;
constexpr float kRadius = 200.0f;
constexpr int32_t kMaxAlpha = 64;
constexpr int32_t kFadeSteps = 30;
constexpr int32_t kScaleSteps = 13;
constexpr float kScale = 0.78f;

} // namespace

PutBomb::PutBomb(float x, float y, Vesk::Ptr<Vesk::Game::Image> image)
    : Bomb(Vesk::Ptr<Shape, 0>(), x, y), image(std::move(image)) {}

// A new circle for each step of growth.
void PutBomb::Update() {
    Sprite::Update();
    // The radius grows by 200 / 15 a frame: 40 at frame 3, 200 at frame 15. Later frames keep the
    // last circle.
    if (frame <= kGrowSteps)
        SetShape(Vesk::MakePtr<Circle>(float(frame) * kRadius * (1.0f / float(kGrowSteps))));
    if (frame == kLife && alive) Erase();
}

void PutBomb::Draw(Vesk::Game::Graphics2D* graphics) {
    graphics->blend = Vesk::Game::kBlendAdditive;
    // Frame 245 gives 15 * 64 / 30 = 32. Up to frame 230 the quotient is 64 or more and is clamped
    // to 64; past frame 260 it would be negative and is held at 0.
    const int32_t alpha = std::clamp((kLife - frame) * kMaxAlpha / kFadeSteps, 0, kMaxAlpha);
    graphics->colour = D3DCOLOR_ARGB(alpha, 200, 200, 255);
    // The picture grows by 0.06 a frame and reaches full scale at frame 13, two frames before the
    // hit circle does.
    const float scale =
        frame < kScaleSteps ? float(frame) * (1.0f / float(kScaleSteps)) * kScale : kScale;
    if (image) image->DrawTransformed(graphics->GetAccepter(), x, y, scale, 0.0f, false);
    // Colour and blend belong to the shared graphics object, so they are put back for whatever is
    // drawn next.
    graphics->colour = 0xFFFFFFFF;
    graphics->blend = Vesk::Game::kBlendAlpha;
}

} // namespace Qor
