/*
 * Flies a bomb straight up with growing speed until step 160, and holds the drawing both triangle
 * bombs share.
 */
#include "game/engine/TriangleBomb1.h"

#include "framework/game/graphics/Graphics2D.h"

namespace Qor {

namespace {

constexpr int32_t kLife = 160;
constexpr int32_t kRiseUntil = 40;

} // namespace

TriangleBomb1::TriangleBomb1(Vesk::Ptr<Vesk::Game::Image> image, float x, float y)
    : Bomb(Vesk::MakePtr<Circle>(220.0f), x, y), image(std::move(image)) {
    power = 5;
    vy = -1.0f;
}

void TriangleBomb1::Update() {
    Sprite::Update();
    // Sprite::Update has already moved the bomb and counted the step, so this runs for frames 1 to
    // 39 and takes vy from -1 to about -6.85.
    if (frame < kRiseUntil) vy -= 0.15f;
    if (frame == kLife) Erase();
}

void TriangleBomb1::Draw(Vesk::Game::Graphics2D* graphics) {
    DrawSpinningTriangles(graphics, *this, image, 0.05f, 1.0f);
}

void DrawSpinningTriangles(Vesk::Game::Graphics2D* graphics, const Bomb& bomb,
                           const Vesk::Ptr<Vesk::Game::Image>& image, float spin, float scale) {
    if (!image) return;
    graphics->blend = Vesk::Game::kBlendAdditive;
    const float turn = float(bomb.frame) * spin;
    image->DrawRotated(graphics->GetAccepter(), bomb.x, bomb.y, turn, scale, false);
    image->DrawRotated(graphics->GetAccepter(), bomb.x, bomb.y, -turn, scale, false);
    // The context outlives this call, so alpha blending is put back for whatever is drawn next.
    graphics->blend = Vesk::Game::kBlendAlpha;
}

} // namespace Qor
