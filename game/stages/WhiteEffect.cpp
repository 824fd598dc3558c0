#include "game/stages/WhiteEffect.h"

#include <algorithm>

#include "framework/game/graphics/Graphics2D.h"
#include "framework/game/image/FillImage.h"

namespace Qor {

namespace {

// Over the HUD, drawn last.
constexpr int32_t kLayer = 7;
// The play field, in screen pixels.
constexpr float kFieldLeft = 14.0f;
constexpr float kFieldTop = 11.0f;
constexpr uint32_t kFieldWidth = 512;
constexpr uint32_t kFieldHeight = 576;
// Steps over which the flash fades, ending at kLife.
constexpr int32_t kFade = 90;

} // namespace

WhiteFlash::WhiteFlash()
    : Effect(0.0f, 0.0f, kLayer),
      image(Vesk::MakePtr<Vesk::Game::FillImage>(kFieldWidth, kFieldHeight, 0xFFFFFFFFu)) {}

void WhiteFlash::Update() {
    Sprite::Update();
    if (frame == kLife) Erase();
}

int32_t WhiteFlash::AlphaAt(int32_t age) {
    return std::clamp((kLife - age) * 255 / kFade, 0, 255);
}

void WhiteFlash::Draw(Vesk::Game::Graphics2D* graphics) {
    graphics->SetAlpha(AlphaAt(frame));
    image->Draw(graphics->GetAccepter(), kFieldLeft, kFieldTop, false);
    graphics->SetAlpha(255);
}

} // namespace Qor
