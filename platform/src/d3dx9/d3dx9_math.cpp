// The camera matrices, in single precision as D3DX computes them.
#include <d3dx9.h>

#include <cmath>

namespace {

D3DXVECTOR3 subtract(const D3DXVECTOR3& a, const D3DXVECTOR3& b) {
    return D3DXVECTOR3(a.x - b.x, a.y - b.y, a.z - b.z);
}

// The order of arguments sets the sign: up (0,1,0) crossed with forward (0,0,1) gives right
// (1,0,0).
D3DXVECTOR3 cross(const D3DXVECTOR3& a, const D3DXVECTOR3& b) {
    return D3DXVECTOR3(a.y * b.z - a.z * b.y, a.z * b.x - a.x * b.z, a.x * b.y - a.y * b.x);
}

float dot(const D3DXVECTOR3& a, const D3DXVECTOR3& b) {
    return a.x * b.x + a.y * b.y + a.z * b.z;
}

// A zero vector stays zero.
D3DXVECTOR3 normalize(const D3DXVECTOR3& v) {
    float length = std::sqrt(dot(v, v));
    if (length == 0.0f) return v;
    return D3DXVECTOR3(v.x / length, v.y / length, v.z / length);
}

} // namespace

D3DXMATRIX* WINAPI D3DXMatrixLookAtLH(D3DXMATRIX* out, const D3DXVECTOR3* eye,
                                      const D3DXVECTOR3* at, const D3DXVECTOR3* up) {
    D3DXVECTOR3 z = normalize(subtract(*at, *eye));
    // If up is parallel to the view direction the cross product is zero, and normalize keeps it
    // zero instead of dividing by zero.
    D3DXVECTOR3 x = normalize(cross(*up, z));
    // z and x are perpendicular unit vectors here, so y needs no normalizing.
    D3DXVECTOR3 y = cross(z, x);
    D3DXMATRIX m{};
    m._11 = x.x, m._12 = y.x, m._13 = z.x, m._14 = 0.0f;
    m._21 = x.y, m._22 = y.y, m._23 = z.y, m._24 = 0.0f;
    m._31 = x.z, m._32 = y.z, m._33 = z.z, m._34 = 0.0f;
    // Moves the eye to the origin: an eye at (0,0,-5) looking at (0,0,0) gives _43 = 5, the
    // target's depth.
    m._41 = -dot(x, *eye), m._42 = -dot(y, *eye), m._43 = -dot(z, *eye), m._44 = 1.0f;
    *out = m;
    return out;
}

D3DXMATRIX* WINAPI D3DXMatrixPerspectiveFovLH(D3DXMATRIX* out, float fovY, float aspect, float zn,
                                              float zf) {
    // fovY is in radians: pi / 2 gives ys = 1, and an aspect of 2 then gives xs = 0.5.
    float ys = 1.0f / std::tan(fovY / 2.0f);
    float xs = ys / aspect;
    D3DXMATRIX m{};
    m._11 = xs;
    m._22 = ys;
    // Maps zn to depth 0 and zf to 1 after the divide by w. With 1 and 101, _33 is 1.01 and _43 is
    // -1.01, so z = 101 gives 101 / 101 = 1.
    m._33 = zf / (zf - zn);
    m._34 = 1.0f;
    m._43 = -zn * zf / (zf - zn);
    *out = m;
    return out;
}
