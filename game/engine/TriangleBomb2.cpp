/*
 * Flies a bomb along a fixed heading, speeding up at first and ending at step 160; the heading is
 * hashed because the early steps read it to accelerate.
 */
#include "game/engine/TriangleBomb2.h"

#include "game/engine/StateHash.h"
#include "game/engine/TriangleBomb1.h"

namespace Qor {

namespace {

constexpr int32_t kLife = 160;
constexpr int32_t kSpeedUpUntil = 30;

} // namespace

TriangleBomb2::TriangleBomb2(Angle& heading, Vesk::Ptr<Vesk::Game::Image> image, float x, float y)
    : Bomb(Vesk::MakePtr<Circle>(143.0f), x, y), image(std::move(image)), heading(heading) {
    power = 2;
    vx = 4.0f * this->heading.GetCos();
    vy = 4.0f * this->heading.GetSin();
}

void TriangleBomb2::Update() {
    Sprite::Update();
    // Frames 1 to 29 add 0.1 each, taking the speed from 4 to about 6.9.
    if (frame < kSpeedUpUntil) {
        vx += 0.1f * heading.GetCos();
        vy += 0.1f * heading.GetSin();
    }
    if (frame == kLife) Erase();
}

void TriangleBomb2::Draw(Vesk::Game::Graphics2D* graphics) {
    DrawSpinningTriangles(graphics, *this, image, 0.07f, 0.65f);
}

void TriangleBomb2::AddToHash(StateHash& hash) const {
    Bomb::AddToHash(hash);
    hash.AddAngle("heading", heading);
}

} // namespace Qor
