// Hit shapes of the play field and the one shape-against-shape test. A shape has no position:
// its owner's is passed to TestHit with it. Shapes are counted and may be shared; an owner that
// turns its shape holds its own clone.
#pragma once

#include <cstdint>

#include "framework/core/PoolStaticAllocator.h"
#include "framework/core/Ptr.h"
#include "game/engine/Angle.h"

namespace Qor {

class Shape {
public:
    // The ids TestHit dispatches on; 2 and 4 belong to no class.
    static constexpr int32_t kCircle = 0;
    static constexpr int32_t kRectangle = 1;
    static constexpr int32_t kGap = 3;
    static constexpr int32_t kPlural = 5;

    virtual ~Shape() = default;
    // May cache the angle's vector form into it.
    virtual void SetAngle(Angle& angle);
    // An independent copy; empty when allocation fails.
    virtual Vesk::Ptr<Shape, 0> Clone() const = 0;

    int32_t kind;

protected:
    explicit Shape(int32_t kind) : kind(kind) {}
    Shape(const Shape&) = default;
};

// A disc centred on the owner.
class Circle final : public Shape {
public:
    explicit Circle(float radius) : Shape(kCircle), radius(radius) {}
    Vesk::Ptr<Shape, 0> Clone() const override;

    float radius;
};

// Full side lengths: width along the heading, height across it. The bounds are the full size of
// the axis-aligned box around the turned rectangle, kept by SetAngle.
class Rectangle final : public Shape {
public:
    Rectangle(float width, float height)
        : Shape(kRectangle), width(width), height(height), boundsWidth(width),
          boundsHeight(height) {}
    void SetAngle(Angle& angle) override;
    Vesk::Ptr<Shape, 0> Clone() const override;

    float width;
    float height;
    float boundsWidth;
    float boundsHeight;
    Angle angle;
};

// Another shape, shared, placed at an offset that turns with the heading.
class GapShape final : public Shape {
public:
    GapShape(Vesk::Ptr<Shape, 0> inner, float offsetX, float offsetY)
        : Shape(kGap), inner(std::move(inner)), offsetX(offsetX), offsetY(offsetY),
          turnedX(offsetX), turnedY(offsetY) {}
    void SetAngle(Angle& angle) override;
    Vesk::Ptr<Shape, 0> Clone() const override;

    Vesk::Ptr<Shape, 0> inner;
    float offsetX;
    float offsetY;
    float turnedX;
    float turnedY;
};

// Hit when any child is hit. The array is shared; empty children are skipped everywhere.
class PluralShape final : public Shape {
public:
    explicit PluralShape(Vesk::Array<Vesk::Ptr<Shape, 0>, 0> children)
        : Shape(kPlural), children(std::move(children)) {}
    void SetAngle(Angle& angle) override;
    Vesk::Ptr<Shape, 0> Clone() const override;

    Vesk::Array<Vesk::Ptr<Shape, 0>, 0> children;
};

// Whether shape a at (ax, ay) overlaps shape b at (bx, by). Both handles are non-empty. A
// rectangle's stored angle may receive its cached vector form.
bool TestHit(const Vesk::Ptr<Shape, 0>& a, const Vesk::Ptr<Shape, 0>& b, float ax, float ay,
             float bx, float by);

} // namespace Qor

// Circles and plural shapes are made often and small: their blocks come from pools.
template <> struct Vesk::CounterAllocator<Qor::Circle, 0> {
    using Type = Vesk::CounterPoolAllocator<Qor::Circle>;
};
template <> struct Vesk::CounterAllocator<Qor::PluralShape, 0> {
    using Type = Vesk::CounterPoolAllocator<Qor::PluralShape>;
};
