#include "game/engine/Laser.h"

#include <algorithm>

#include "framework/game/graphics/Graphics2D.h"
#include "framework/game/image/ExtendImage.h"
#include "game/engine/ShotImageBank.h"
#include "game/engine/StateHash.h"

namespace Qor {

namespace {

using ImagePtr = Vesk::Ptr<Vesk::Game::Image>;

constexpr float kStartLength = 5.0f;
constexpr uint32_t kWarningLineWidth = 2;

// image stretched to width × height, centred on (x, y) and turned so that its top edge faces
// (a, b) turned back a quarter: (−s, c) shows it along the heading, (s, −c) half a turn further.
void drawPiece(Vesk::Game::Graphics2D* graphics, const ImagePtr& image, int32_t width,
               int32_t height, float x, float y, float a, float b) {
    const ImagePtr piece = Vesk::MakePtr<Vesk::Game::ExtendImage>(
        image, uint32_t(std::max(width, 0)), uint32_t(std::max(height, 0)));
    piece->DrawTransformed(graphics->GetAccepter(), x, y, a, b, false);
}

} // namespace

float Laser::RectangleWidth(float width) {
    return 0.8f * width;
}

// 0.9 L below 200 pixels, L - 20 from there on.
float Laser::RectangleHeight(float length) {
    return std::max(0.9f * length, length - 20.0f);
}

Laser::Laser(float x, float y, float rectWidth, float rectHeight, float width, float length,
             int32_t laserKind, const Angle& heading)
    : Shot(Vesk::Ptr<Shape, 0>(), x, y), width(width), length(length), heading(heading) {
    uncancellable = true;
    regraze = true;
    SetShape(Vesk::MakePtr<Rectangle>(rectWidth, rectHeight));
    const LaserImageSet& images = ShotImageBank::GetInstance().GetLaser(laserKind);
    capImage = images.capImage;
    bodyImage = images.bodyImage;
}

// The rectangle takes the vector form of heading + 90 degrees.
void Laser::turnShape() {
    const Vesk::Ptr<Shape, 0> shape = GetHitShape();
    if (!shape) return;
    Angle across(-heading.GetSin(), heading.GetCos(), true);
    shape->SetAngle(across);
}

// A bar shorter than two end pieces is two halves of the end piece. The heading's vector form
// is taken from a copy: drawing leaves the simulation's forms alone.
void Laser::drawBar(Vesk::Game::Graphics2D* graphics, float L, int32_t bodyExtra) {
    if (!capImage || !bodyImage) return;
    graphics->blend = Vesk::Game::kBlendAdditive;
    Angle turn = heading;
    const int32_t W = int32_t(width);
    const float c = turn.GetCos();
    const float s = turn.GetSin();
    const float H = float(capImage->GetHeight());
    if (2.0f * H > L) {
        const float q = 0.25f * L;
        drawPiece(graphics, capImage, W, int32_t(L * 0.5f), x - q * c, y - q * s, -s, c);
        drawPiece(graphics, capImage, W, int32_t(L * 0.5f + 1.0f), x + q * c, y + q * s, s, -c);
    } else {
        const float h = 0.5f * (L - H);
        const int32_t capHeight = int32_t(H) + 1;
        drawPiece(graphics, capImage, W, capHeight, x - h * c, y - h * s, -s, c);
        drawPiece(graphics, capImage, W, capHeight, x + h * c, y + h * s, s, -c);
        drawPiece(graphics, bodyImage, W, int32_t(L - 2.0f * H) + bodyExtra, x, y, -s, c);
    }
    graphics->blend = Vesk::Game::kBlendAlpha;
}

void Laser::AddToHash(StateHash& hash) const {
    Shot::AddToHash(hash);
    hash.Add("width", width);
    hash.Add("length", length);
    hash.AddAngle("heading", heading);
}

PutLaser::PutLaser(float x, float y, float width, float length, int32_t laserKind,
                   int32_t warningFrames, const Angle& heading)
    : Laser(x, y, RectangleWidth(width), RectangleHeight(length), width, length, laserKind,
            heading),
      baseX(x), baseY(y), warningFrames(warningFrames) {
    if (warningFrames > 0)
        SetShape(Vesk::Ptr<Shape, 0>());
    else
        turnShape();
}

void PutLaser::SetAngle(const Angle& angle) {
    heading = angle;
    turnShape();
}

void PutLaser::Update() {
    Shot::Update();
    baseX += vx;
    baseY += vy;
    if (warningFrames > 0 && --warningFrames == 0) {
        SetShape(Vesk::MakePtr<Rectangle>(RectangleWidth(width), RectangleHeight(length)));
        turnShape();
    }
    const float half = 0.5f * length;
    x = baseX + half * heading.GetCos();
    y = baseY + half * heading.GetSin();
}

// In the warning only the line: the body 2 pixels wide along the heading.
void PutLaser::Draw(Vesk::Game::Graphics2D* graphics) {
    if (warningFrames <= 0) {
        drawBar(graphics, length, 1);
        return;
    }
    if (!capImage || !bodyImage) return;
    graphics->blend = Vesk::Game::kBlendAdditive;
    Angle turn = heading;
    drawPiece(graphics, bodyImage, kWarningLineWidth, int32_t(length), x, y, -turn.GetSin(),
              turn.GetCos());
    graphics->blend = Vesk::Game::kBlendAlpha;
}

void PutLaser::AddToHash(StateHash& hash) const {
    Laser::AddToHash(hash);
    hash.Add("baseX", baseX);
    hash.Add("baseY", baseY);
    hash.Add("warningFrames", warningFrames);
}

AngleLaser::AngleLaser(float x, float y, float width, float length, float speed,
                       const Angle& heading)
    : Laser(x, y, RectangleWidth(width), RectangleHeight(kStartLength), width, length, kLaserKind,
            heading),
      currentLength(kStartLength), speed(speed) {
    turnShape();
}

void AngleLaser::Update() {
    Shot::Update();
    const float c = heading.GetCos();
    const float s = heading.GetSin();
    if (length <= currentLength) {
        x += speed * c;
        y += speed * s;
        return;
    }
    // The head moves by speed and the middle by half of it, until the tail starts to follow.
    currentLength += speed;
    const float half = 0.5f * speed;
    x += half * c;
    y += half * s;
    if (currentLength > length) {
        const float over = 0.5f * (currentLength - length);
        x += over * c;
        y += over * s;
        currentLength = length;
    }
    if (const Vesk::Ptr<Shape, 0> shape = GetHitShape();
        shape && shape->kind == Shape::kRectangle) {
        Rectangle& rectangle = static_cast<Rectangle&>(*shape);
        rectangle.height = RectangleHeight(currentLength);
        Angle angle = rectangle.angle;
        rectangle.SetAngle(angle);
    }
}

void AngleLaser::Draw(Vesk::Game::Graphics2D* graphics) {
    drawBar(graphics, currentLength, 0);
}

void AngleLaser::AddToHash(StateHash& hash) const {
    Laser::AddToHash(hash);
    hash.Add("currentLength", currentLength);
    hash.Add("speed", speed);
}

} // namespace Qor
