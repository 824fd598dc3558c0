/*
 * Holds a bullet as an effect until its delay is over, then passes it to the play screen. Update
 * counts and shrinks the picture, Draw fades it in, and the shot pointer shows who owns the
 * bullet.
 */
#include "game/engine/DelayEffect.h"

#include <algorithm>

#include "framework/game/graphics/Graphics2D.h"
#include "game/engine/GamePanel.h"
#include "game/engine/ShotImageBank.h"
#include "game/engine/SimpleShot.h"

namespace Qor {

namespace {

constexpr float kScaleStep = 0.12f;
constexpr float kLeastScale = 1.2f;
// The alpha of a hold that has no length to fade over.
constexpr int32_t kUnfadedAlpha = 150;

} // namespace

DelayEffect::DelayEffect(int32_t bulletKind, SimpleShot* shot, int32_t frames)
    : Effect(shot->x, shot->y, kShotEffectLayer), shot(shot), frames(frames),
      spawnImage(ShotImageBank::GetInstance().GetBullet(bulletKind).spawnImage),
      scale(float(frames) * kScaleStep + kLeastScale) {}

DelayEffect::~DelayEffect() {
    delete shot;
}

void DelayEffect::Update() {
    Sprite::Update();
    scale -= kScaleStep;
    if (frame >= frames && alive) {
        gamePanel->AddEnemyShot(shot);
        // Ownership has passed on; left set, the destructor would delete a bullet in play.
        shot = nullptr;
        Erase();
    }
}

void DelayEffect::Draw(Vesk::Game::Graphics2D* graphics) {
    // Rises from 80 to 150: frame 5 of 10 gives 115.
    const int64_t alpha = frames > 0 ? int64_t(frame) * 70 / frames + 80 : kUnfadedAlpha;
    graphics->SetAlpha(int(std::clamp<int64_t>(alpha, 0, 255)));
    if (spawnImage) spawnImage->DrawTransformed(graphics->GetAccepter(), x, y, scale, 0.0f, false);
    graphics->SetAlpha(255);
    graphics->blend = Vesk::Game::kBlendAlpha;
}

void DelayEffect::AddToHash(StateHash& hash) const {
    Effect::AddToHash(hash);
    hash.Add("frames", frames);
    hash.Add("scale", scale);
    hash.Add("held", shot != nullptr);
    if (shot) shot->AddToHash(hash);
}

} // namespace Qor
