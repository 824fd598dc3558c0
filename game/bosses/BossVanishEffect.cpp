/*
 * Moves a ring by its velocity, erases it when its life is over, and takes its size and opacity
 * from its age alone.
 */
#include "game/bosses/BossVanishEffect.h"

#include <algorithm>
#include <cmath>

#include "framework/game/image/FileImage.h"
#include "game/engine/Angle.h"

namespace Qor {

namespace {

constexpr float kGrowth = 1.5f;

} // namespace

BossVanishRing::BossVanishRing(float x, float y)
    : RingEffect(x, y, Vesk::MakePtr<Vesk::Game::FileImage>(L"img/リング.png")) {}

void BossVanishRing::Update() {
    x += vx;
    y += vy;
    if (++age >= kLife) Erase();
}

void BossVanishRing::Draw(Vesk::Game::Graphics2D* graphics) {
    // 90 degrees at kLife.
    const float theta = float(age * 90) * (1.0f / 60.0f) * kPi * (1.0f / 180.0f);
    const float s = std::sin(theta);
    // At age 30 s is about 0.707, which gives a scale of 1.06 and an alpha of 74.
    drawRing(graphics, kGrowth * s, std::clamp(int((1.0f - s) * 255.0f), 0, 255));
}

} // namespace Qor
