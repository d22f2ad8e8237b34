/*
 * Does the rotation and matrix arithmetic behind the engine's transforms. Degrees become
 * quaternions through angleAxis(), which euler() calls once per axis, and eulerAngles() goes back
 * by way of matrix entries. Mat4::trs() expands a quaternion into a matrix that can be multiplied,
 * applied to points or directions, and inverted. The quaternion formulas hold only for unit
 * quaternions, which nothing here normalizes.
 */
#include "platform/core/Math.h"

#include <numbers>

namespace marrowby {

namespace {
constexpr float DEG = std::numbers::pi_v<float> / 180.0f;

// Wraps into [0, 360): 725 gives 5, and -90 leaves fmod as -90 and becomes 270.
float normalizeDegrees(float d) {
    d = std::fmod(d, 360.0f);
    if (d < 0) d += 360.0f;
    // fmod of a tiny negative value can round up to exactly 360.
    return d >= 360.0f ? 0.0f : d;
}
} // namespace

Quat Quat::angleAxis(float degrees, Vec3 axis) {
    // A quaternion holds half the angle: 90 degrees about z gives sin 45 and cos 45, so about (0,
    // 0, 0.707, 0.707).
    float h = degrees * DEG * 0.5f;
    float s = std::sin(h);
    return {axis.x * s, axis.y * s, axis.z * s, std::cos(h)};
}

Quat Quat::euler(Vec3 d) {
    // z is applied first, then x, then y: q = qy · qx · qz.
    return angleAxis(d.y, {0, 1, 0}) * angleAxis(d.x, {1, 0, 0}) * angleAxis(d.z, {0, 0, 1});
}

Vec3 Quat::rotate(Vec3 v) const {
    Vec3 u{x, y, z};
    // Two cross products replace q · v · q⁻¹. For 90 degrees about z and v = (1, 0, 0), t is (0,
    // 1.414, 0), t * w is (0, 1, 0) and u × t is (-1, 0, 0), which sum to (0, 1, 0).
    Vec3 t = u.cross(v) * 2.0f;
    return v + t * w + u.cross(t);
}

Vec3 Quat::eulerAngles() const {
    // Rotation matrix entries of R = Ry · Rx · Rz needed to recover the angles.
    float m02 = 2 * (x * z + w * y);
    float m22 = 1 - 2 * (x * x + y * y);
    float m12 = 2 * (y * z - w * x);
    float m10 = 2 * (x * y + w * z);
    float m11 = 1 - 2 * (x * x + z * z);
    float m00 = 1 - 2 * (y * y + z * z);
    float m20 = 2 * (x * z - w * y);
    float sx = -m12;
    // Rounding can push the sine just past 1, where asin would return NaN.
    if (sx > 1) sx = 1;
    if (sx < -1) sx = -1;
    float ax = std::asin(sx);
    float ay, az;
    // Both atan2 pairs carry a factor cos x, which nears zero as x nears ±90 degrees; past about
    // 89.74 they are too small to trust.
    if (std::fabs(sx) < 0.99999f) {
        ay = std::atan2(m02, m22);
        az = std::atan2(m10, m11);
    } else {
        // Gimbal lock: y and z turn about the same axis; put it all in y.
        ay = std::atan2(-m20, m00);
        az = 0;
    }
    return {normalizeDegrees(ax / DEG), normalizeDegrees(ay / DEG), normalizeDegrees(az / DEG)};
}

Mat4 Mat4::trs(Vec3 t, Quat q, Vec3 s) {
    float xx = q.x * q.x, yy = q.y * q.y, zz = q.z * q.z;
    float xy = q.x * q.y, xz = q.x * q.z, yz = q.y * q.z;
    float wx = q.w * q.x, wy = q.w * q.y, wz = q.w * q.z;
    Mat4 r;
    // Each column is a rotated axis times its own scale, which equals T · R · S without two matrix
    // products.
    r.m[0][0] = (1 - 2 * (yy + zz)) * s.x;
    r.m[0][1] = 2 * (xy - wz) * s.y;
    r.m[0][2] = 2 * (xz + wy) * s.z;
    r.m[1][0] = 2 * (xy + wz) * s.x;
    r.m[1][1] = (1 - 2 * (xx + zz)) * s.y;
    r.m[1][2] = 2 * (yz - wx) * s.z;
    r.m[2][0] = 2 * (xz - wy) * s.x;
    r.m[2][1] = 2 * (yz + wx) * s.y;
    r.m[2][2] = (1 - 2 * (xx + yy)) * s.z;
    r.m[0][3] = t.x;
    r.m[1][3] = t.y;
    r.m[2][3] = t.z;
    return r;
}

// a * b applies b first, then a. The sum goes into a fresh matrix, so an operand may be the target
// of the assignment.
Mat4 Mat4::operator*(const Mat4& o) const {
    Mat4 r;
    for (int i = 0; i < 4; ++i)
        for (int j = 0; j < 4; ++j) {
            float s = 0;
            for (int k = 0; k < 4; ++k) s += m[i][k] * o.m[k][j];
            r.m[i][j] = s;
        }
    return r;
}

Vec3 Mat4::transformPoint(Vec3 p) const {
    return {m[0][0] * p.x + m[0][1] * p.y + m[0][2] * p.z + m[0][3],
            m[1][0] * p.x + m[1][1] * p.y + m[1][2] * p.z + m[1][3],
            m[2][0] * p.x + m[2][1] * p.y + m[2][2] * p.z + m[2][3]};
}

// Leaves out the translation column, so directions and offsets turn and scale but do not move.
Vec3 Mat4::transformVector(Vec3 v) const {
    return {m[0][0] * v.x + m[0][1] * v.y + m[0][2] * v.z,
            m[1][0] * v.x + m[1][1] * v.y + m[1][2] * v.z,
            m[2][0] * v.x + m[2][1] * v.y + m[2][2] * v.z};
}

Mat4 Mat4::affineInverse() const {
    const auto& a = m;
    // First-row cofactors: they give the determinant and, divided by it, the first column of the
    // inverse.
    float c00 = a[1][1] * a[2][2] - a[1][2] * a[2][1];
    float c01 = a[1][2] * a[2][0] - a[1][0] * a[2][2];
    float c02 = a[1][0] * a[2][1] - a[1][1] * a[2][0];
    float det = a[0][0] * c00 + a[0][1] * c01 + a[0][2] * c02;
    // Tiny scales count as singular too: 1e-7 on all three axes gives a determinant of 1e-21,
    // hence the identity.
    if (std::fabs(det) < 1e-20f) return identity();
    float inv = 1.0f / det;
    Mat4 r;
    r.m[0][0] = c00 * inv;
    r.m[0][1] = (a[0][2] * a[2][1] - a[0][1] * a[2][2]) * inv;
    r.m[0][2] = (a[0][1] * a[1][2] - a[0][2] * a[1][1]) * inv;
    r.m[1][0] = c01 * inv;
    r.m[1][1] = (a[0][0] * a[2][2] - a[0][2] * a[2][0]) * inv;
    r.m[1][2] = (a[0][2] * a[1][0] - a[0][0] * a[1][2]) * inv;
    r.m[2][0] = c02 * inv;
    r.m[2][1] = (a[0][1] * a[2][0] - a[0][0] * a[2][1]) * inv;
    r.m[2][2] = (a[0][0] * a[1][1] - a[0][1] * a[1][0]) * inv;
    Vec3 t = translation();
    // From p' = A · p + t follows p = A⁻¹ · p' - A⁻¹ · t, so the 3 × 3 part must be filled in
    // first.
    for (int i = 0; i < 3; ++i) r.m[i][3] = -(r.m[i][0] * t.x + r.m[i][1] * t.y + r.m[i][2] * t.z);
    return r;
}

} // namespace marrowby
