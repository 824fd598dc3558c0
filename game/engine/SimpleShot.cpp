#include "game/engine/SimpleShot.h"

#include "framework/game/graphics/Graphics2D.h"
#include "game/engine/ShotImageBank.h"
#include "game/engine/StateHash.h"

namespace Qor {

namespace {

constexpr int32_t kCellHeight = 64;

// One axis of an accelerating velocity: past its limit it stops there and stops accelerating.
void accelerate(float& v, float& a, float limit) {
    v += a;
    if ((a > 0.0f && v > limit) || (a < 0.0f && v < limit)) {
        v = limit;
        a = 0.0f;
    }
}

} // namespace

SimpleShot::SimpleShot(const Angle& heading, int32_t bulletKind, float x, float y)
    : Shot(Vesk::Ptr<Shape, 0>(), x, y), bulletKind(bulletKind) {
    takeKind();
    SetAngle(heading);
}

// Circles are shared with the bank; any other shape is the bullet's own, so that it can turn.
void SimpleShot::takeKind() {
    const BulletImageSet& record = ShotImageBank::GetInstance().GetBullet(bulletKind);
    image = record.image;
    if (!record.hitShape || record.hitShape->kind == Shape::kCircle)
        SetShape(record.hitShape);
    else
        SetShape(record.hitShape->Clone());
}

void SimpleShot::SetAngle(const Angle& angle) {
    heading = angle;
    if (const Vesk::Ptr<Shape, 0> shape = GetHitShape()) shape->SetAngle(heading);
}

void SimpleShot::SetKind(int32_t kind) {
    bulletKind = kind;
    takeKind();
}

// Turned by heading + 90 degrees: the picture's top edge faces the heading. The vector form is
// taken from a copy, so drawing leaves the heading's forms as the simulation made them.
void SimpleShot::Draw(Vesk::Game::Graphics2D* graphics) {
    if (!image) return;
    Angle turn = heading;
    image->DrawTransformed(graphics->GetAccepter(), x, y, -turn.GetSin(), turn.GetCos(), false);
}

void SimpleShot::AddToHash(StateHash& hash) const {
    Shot::AddToHash(hash);
    hash.AddAngle("heading", heading);
    hash.Add("bulletKind", bulletKind);
}

AngleShot::AngleShot(Angle& heading, float speed, int32_t bulletKind, float x, float y)
    : SimpleShot(heading, bulletKind, x, y), speed(speed) {
    vx = speed * heading.GetCos();
    vy = speed * heading.GetSin();
}

void AngleShot::Update() {
    if (acceleration != 0.0f) {
        accelerate(speed, acceleration, speedLimit);
        vx = speed * heading.GetCos();
        vy = speed * heading.GetSin();
    }
    Shot::Update();
}

void AngleShot::AddToHash(StateHash& hash) const {
    SimpleShot::AddToHash(hash);
    hash.Add("speed", speed);
    hash.Add("acceleration", acceleration);
    hash.Add("speedLimit", speedLimit);
}

XYShot::XYShot(float x, float y, float vx, float vy, float ax, float ay, float limitX, float limitY,
               int32_t bulletKind)
    : SimpleShot(Angle(vx, vy, false), bulletKind, x, y), ax(ax), ay(ay), limitX(limitX),
      limitY(limitY) {
    this->vx = vx;
    this->vy = vy;
}

void XYShot::Update() {
    if (ax != 0.0f || ay != 0.0f) {
        float nextX = vx;
        float nextY = vy;
        accelerate(nextX, ax, limitX);
        accelerate(nextY, ay, limitY);
        vx = nextX;
        vy = nextY;
        SetAngle(Angle(nextX, nextY, false));
    }
    Shot::Update();
}

void XYShot::AddToHash(StateHash& hash) const {
    SimpleShot::AddToHash(hash);
    hash.Add("ax", ax);
    hash.Add("ay", ay);
    hash.Add("limitX", limitX);
    hash.Add("limitY", limitY);
}

void DrawCentredCell(Vesk::Game::Graphics2D* graphics, const Vesk::Ptr<Vesk::Game::Image>& image,
                     int32_t srcX, int32_t srcY, int32_t width, float x, float y) {
    if (!image) return;
    image->DrawPart(graphics->GetAccepter(), srcX, srcY, width, kCellHeight, x - float(width / 2),
                    y - float(kCellHeight / 2), false);
}

} // namespace Qor
