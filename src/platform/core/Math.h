// Small float vector types for the engine: points and directions (Vec2, Vec3), colours, screen
// rectangles, rotations (Quat) and affine transforms (Mat4). Plain values, no ownership.
// Angles passed in and out of the engine are degrees; Euler angles apply z, then x, then y.
#pragma once

#include <cmath>

namespace marrowby {

// ---------------------------------------------------------------------------------------------
// Vec2 / Vec3
// ---------------------------------------------------------------------------------------------

struct Vec2 {
    float x = 0, y = 0;

    constexpr Vec2() = default;
    constexpr Vec2(float x_, float y_) : x(x_), y(y_) {}

    constexpr Vec2 operator+(Vec2 o) const { return {x + o.x, y + o.y}; }
    constexpr Vec2 operator-(Vec2 o) const { return {x - o.x, y - o.y}; }
    constexpr Vec2 operator-() const { return {-x, -y}; }
    constexpr Vec2 operator*(float s) const { return {x * s, y * s}; }
    constexpr Vec2 operator/(float s) const { return {x / s, y / s}; }
    constexpr Vec2& operator+=(Vec2 o) { return *this = *this + o; }
    constexpr Vec2& operator-=(Vec2 o) { return *this = *this - o; }
    constexpr bool operator==(const Vec2&) const = default;

    // Component-wise product.
    constexpr Vec2 scaled(Vec2 o) const { return {x * o.x, y * o.y}; }
    float length() const { return std::sqrt(x * x + y * y); }
    constexpr float lengthSquared() const { return x * x + y * y; }
};

constexpr Vec2 operator*(float s, Vec2 v) {
    return v * s;
}

struct Vec3 {
    float x = 0, y = 0, z = 0;

    constexpr Vec3() = default;
    constexpr Vec3(float x_, float y_, float z_ = 0) : x(x_), y(y_), z(z_) {}
    constexpr explicit Vec3(Vec2 v, float z_ = 0) : x(v.x), y(v.y), z(z_) {}

    constexpr Vec3 operator+(Vec3 o) const { return {x + o.x, y + o.y, z + o.z}; }
    constexpr Vec3 operator-(Vec3 o) const { return {x - o.x, y - o.y, z - o.z}; }
    constexpr Vec3 operator-() const { return {-x, -y, -z}; }
    constexpr Vec3 operator*(float s) const { return {x * s, y * s, z * s}; }
    constexpr Vec3 operator/(float s) const { return {x / s, y / s, z / s}; }
    constexpr Vec3& operator+=(Vec3 o) { return *this = *this + o; }
    constexpr Vec3& operator-=(Vec3 o) { return *this = *this - o; }
    constexpr bool operator==(const Vec3&) const = default;

    constexpr Vec2 xy() const { return {x, y}; }
    constexpr Vec3 scaled(Vec3 o) const { return {x * o.x, y * o.y, z * o.z}; }
    float length() const { return std::sqrt(x * x + y * y + z * z); }
    constexpr float dot(Vec3 o) const { return x * o.x + y * o.y + z * o.z; }
    constexpr Vec3 cross(Vec3 o) const {
        return {y * o.z - z * o.y, z * o.x - x * o.z, x * o.y - y * o.x};
    }
};

constexpr Vec3 operator*(float s, Vec3 v) {
    return v * s;
}

// (1 - t)·a + t·b, without clamping t.
constexpr Vec2 lerp(Vec2 a, Vec2 b, float t) {
    return a * (1 - t) + b * t;
}
constexpr Vec3 lerp(Vec3 a, Vec3 b, float t) {
    return a * (1 - t) + b * t;
}
constexpr float lerp(float a, float b, float t) {
    return a * (1 - t) + b * t;
}

// Equality within eps per component, for values that went through float arithmetic.
inline bool approxEqual(Vec2 a, Vec2 b, float eps = 1e-4f) {
    return std::fabs(a.x - b.x) <= eps && std::fabs(a.y - b.y) <= eps;
}
inline bool approxEqual(Vec3 a, Vec3 b, float eps = 1e-4f) {
    return std::fabs(a.x - b.x) <= eps && std::fabs(a.y - b.y) <= eps &&
           std::fabs(a.z - b.z) <= eps;
}

// ---------------------------------------------------------------------------------------------
// Color
// ---------------------------------------------------------------------------------------------

// Linear RGBA in 0..1.
struct Color {
    float r = 1, g = 1, b = 1, a = 1;

    constexpr Color() = default;
    constexpr Color(float r_, float g_, float b_, float a_ = 1) : r(r_), g(g_), b(b_), a(a_) {}
    constexpr bool operator==(const Color&) const = default;

    constexpr Color withAlpha(float alpha) const { return {r, g, b, alpha}; }

    static constexpr Color white() { return {1, 1, 1, 1}; }
    static constexpr Color black() { return {0, 0, 0, 1}; }
    static constexpr Color clear() { return {0, 0, 0, 0}; }
};

// ---------------------------------------------------------------------------------------------
// Rect
// ---------------------------------------------------------------------------------------------

// An axis-aligned rectangle from its lower-left corner (x, y), y up.
struct Rect {
    float x = 0, y = 0, width = 0, height = 0;

    constexpr Rect() = default;
    constexpr Rect(float x_, float y_, float w, float h) : x(x_), y(y_), width(w), height(h) {}
    static constexpr Rect fromCorners(Vec2 min, Vec2 max) {
        return {min.x, min.y, max.x - min.x, max.y - min.y};
    }
    constexpr bool operator==(const Rect&) const = default;

    constexpr float xMin() const { return x; }
    constexpr float yMin() const { return y; }
    constexpr float xMax() const { return x + width; }
    constexpr float yMax() const { return y + height; }
    constexpr Vec2 min() const { return {x, y}; }
    constexpr Vec2 max() const { return {x + width, y + height}; }
    constexpr Vec2 size() const { return {width, height}; }
    constexpr Vec2 center() const { return {x + width / 2, y + height / 2}; }

    // Left and bottom edges inside, right and top edges outside, so that rectangles sharing
    // an edge never both contain a point on it.
    constexpr bool contains(Vec2 p) const {
        return p.x >= x && p.x < x + width && p.y >= y && p.y < y + height;
    }
};

// ---------------------------------------------------------------------------------------------
// Quat
// ---------------------------------------------------------------------------------------------

// A unit quaternion (x, y, z, w).
struct Quat {
    float x = 0, y = 0, z = 0, w = 1;

    constexpr Quat() = default;
    constexpr Quat(float x_, float y_, float z_, float w_) : x(x_), y(y_), z(z_), w(w_) {}
    constexpr bool operator==(const Quat&) const = default;

    static constexpr Quat identity() { return {}; }
    // The rotation of the given Euler angles in degrees: z first, then x, then y.
    static Quat euler(Vec3 degrees);
    // Rotation by degrees about a unit axis.
    static Quat angleAxis(float degrees, Vec3 axis);

    constexpr Quat operator*(Quat o) const {
        return {w * o.x + x * o.w + y * o.z - z * o.y, w * o.y - x * o.z + y * o.w + z * o.x,
                w * o.z + x * o.y - y * o.x + z * o.w, w * o.w - x * o.x - y * o.y - z * o.z};
    }
    constexpr Quat inverse() const { return {-x, -y, -z, w}; }
    Vec3 rotate(Vec3 v) const;
    // Euler angles in degrees in [0, 360), the inverse of euler() away from gimbal lock.
    Vec3 eulerAngles() const;
};

// ---------------------------------------------------------------------------------------------
// Mat4
// ---------------------------------------------------------------------------------------------

// A 4 × 4 matrix, m[row][col], acting on column vectors: p' = M · p. The engine only builds
// affine matrices (last row 0 0 0 1).
struct Mat4 {
    float m[4][4] = {{1, 0, 0, 0}, {0, 1, 0, 0}, {0, 0, 1, 0}, {0, 0, 0, 1}};

    static Mat4 identity() { return {}; }
    // Translation · rotation · scale: scale first, then rotate, then move.
    static Mat4 trs(Vec3 t, Quat r, Vec3 s);

    Mat4 operator*(const Mat4& o) const;
    Vec3 transformPoint(Vec3 p) const;
    Vec3 transformVector(Vec3 v) const;
    Vec3 translation() const { return {m[0][3], m[1][3], m[2][3]}; }
    // Inverse of an affine matrix; a singular one (a zero scale) gives the identity.
    Mat4 affineInverse() const;
};

} // namespace marrowby
