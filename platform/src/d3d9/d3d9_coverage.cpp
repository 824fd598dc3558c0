/*
 * Sums triangle areas in pixels by turning each primitive into triangles, clipping them as
 * polygons and measuring what is left. Transformed corners are first clipped in clip space, then
 * divided by w and mapped to the viewport; pre-transformed ones are in pixels already. Both kinds
 * then share the clip to the viewport's four sides. Overlapping triangles each count in full, and
 * facing plays no part.
 */
#include "d3d9_coverage.h"

#include <cmath>

namespace d3d9 {
namespace {

// A polygon of at most a triangle clipped by six planes.
constexpr int kMostCorners = 12;

struct Point {
    double x, y, z, w;
};

struct Polygon {
    // Cutting a convex polygon with one plane adds at most one corner, so six cuts of a triangle
    // give at most nine.
    Point p[kMostCorners];
    int n = 0;
};

// Keeps the part where distance(point) >= 0.
template <class Distance> Polygon clip(const Polygon& in, Distance distance) {
    Polygon out;
    for (int i = 0; i < in.n; ++i) {
        const Point& a = in.p[i];
        const Point& b = in.p[(i + 1) % in.n];
        const double da = distance(a), db = distance(b);
        if (da >= 0) out.p[out.n++] = a;
        if ((da >= 0) != (db >= 0)) {
            // The signs differ here, so da - db is not zero. With da = 3 and db = -1, t is 0.75,
            // three quarters of the way from a to b.
            const double t = da / (da - db);
            out.p[out.n++] = Point{a.x + (b.x - a.x) * t, a.y + (b.y - a.y) * t,
                                   a.z + (b.z - a.z) * t, a.w + (b.w - a.w) * t};
        }
    }
    return out;
}

// Pre-transformed: the pixel position. Transformed: the clip-space position, D3D's depth range.
Point cornerOf(const float* v, bool pretransformed, const D3DMATRIX& m) {
    if (pretransformed) {
        // A w of 0 is taken as 1, which avoids dividing by zero.
        const double w = v[3] != 0.0f ? v[3] : 1.0;
        return Point{v[0] / w, v[1] / w, 0, 1};
    }
    const double x = v[0], y = v[1], z = v[2];
    return Point{
        x * m._11 + y * m._21 + z * m._31 + m._41, x * m._12 + y * m._22 + z * m._32 + m._42,
        x * m._13 + y * m._23 + z * m._33 + m._43, x * m._14 + y * m._24 + z * m._34 + m._44};
}

double triangleArea(Polygon poly, bool pretransformed, const D3DVIEWPORT9& v) {
    if (!pretransformed) {
        poly = clip(poly, [](const Point& p) { return p.z; });
        // Must precede the division below: it leaves only corners with w of at least about 1e-6,
        // so none is divided by zero or mirrored from behind the eye.
        poly = clip(poly, [](const Point& p) { return p.w - 1e-6; });
        for (int i = 0; i < poly.n; ++i) {
            Point& p = poly.p[i];
            // Clip-space y points up and pixel y down, hence 1 - y/w: y/w = 1 lands on the
            // viewport's top row.
            p = Point{v.X + (p.x / p.w + 1) * 0.5 * v.Width, v.Y + (1 - p.y / p.w) * 0.5 * v.Height,
                      0, 1};
        }
    }
    const double x1 = v.X, y1 = v.Y, x2 = double(v.X) + v.Width, y2 = double(v.Y) + v.Height;
    poly = clip(poly, [&](const Point& p) { return p.x - x1; });
    poly = clip(poly, [&](const Point& p) { return x2 - p.x; });
    poly = clip(poly, [&](const Point& p) { return p.y - y1; });
    poly = clip(poly, [&](const Point& p) { return y2 - p.y; });
    double twice = 0;
    for (int i = 0; i < poly.n; ++i) {
        const Point& a = poly.p[i];
        const Point& b = poly.p[(i + 1) % poly.n];
        twice += a.x * b.y - b.x * a.y;
    }
    // The shoelace sum is signed by winding; the absolute value counts both windings alike. A
    // polygon clipped away entirely gives 0.
    return std::fabs(twice) * 0.5;
}

} // namespace

double CoveredArea(D3DPRIMITIVETYPE type, const float* positions, UINT count, bool pretransformed,
                   const D3DMATRIX& worldViewProjection, const D3DVIEWPORT9& viewport) {
    if (type != D3DPT_TRIANGLELIST && type != D3DPT_TRIANGLESTRIP && type != D3DPT_TRIANGLEFAN)
        return 0;
    // Five vertices make one list triangle or three in a strip or fan. The guard keeps the
    // unsigned count - 2 from wrapping below three vertices.
    const UINT triangles = type == D3DPT_TRIANGLELIST ? count / 3 : (count >= 3 ? count - 2 : 0);
    double area = 0;
    for (UINT t = 0; t < triangles; ++t) {
        UINT index[3] = {3 * t, 3 * t + 1, 3 * t + 2};
        // Winding is not alternated for odd strip triangles, since the area ignores it.
        if (type == D3DPT_TRIANGLESTRIP) index[0] = t, index[1] = t + 1, index[2] = t + 2;
        if (type == D3DPT_TRIANGLEFAN) index[0] = 0, index[1] = t + 1, index[2] = t + 2;
        Polygon poly;
        poly.n = 3;
        for (int i = 0; i < 3; ++i)
            poly.p[i] =
                cornerOf(positions + size_t(index[i]) * 4, pretransformed, worldViewProjection);
        area += triangleArea(poly, pretransformed, viewport);
    }
    return area;
}

} // namespace d3d9
