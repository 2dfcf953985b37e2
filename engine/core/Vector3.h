/*
 * Float vector arithmetic on small values that are passed and returned by copy. The compound
 * assignments and the non-const index change a vector in place, while the other operators and the
 * static helpers build a new one. Lengths and distances all go through SqrMagnitude, so they share
 * its float range: a component of 1e20 already squares to infinity.
 */
#pragma once
#include <cmath>

namespace engine {

/// Three 32-bit floats in world units.
struct Vector3 {
    float x = 0.0f;
    float y = 0.0f;
    float z = 0.0f;

    constexpr Vector3() = default;
    constexpr Vector3(float x_, float y_, float z_) : x(x_), y(y_), z(z_) {}

    static constexpr Vector3 Zero() { return {0, 0, 0}; }
    static constexpr Vector3 One() { return {1, 1, 1}; }
    static constexpr Vector3 Up() { return {0, 1, 0}; }
    static constexpr Vector3 Down() { return {0, -1, 0}; }
    // With Y up, Z forward and X right, Cross(Up(), Forward()) gives Right().
    static constexpr Vector3 Forward() { return {0, 0, 1}; }
    static constexpr Vector3 Back() { return {0, 0, -1}; }
    static constexpr Vector3 Right() { return {1, 0, 0}; }
    static constexpr Vector3 Left() { return {-1, 0, 0}; }

    constexpr Vector3 operator+(Vector3 o) const { return {x + o.x, y + o.y, z + o.z}; }
    constexpr Vector3 operator-(Vector3 o) const { return {x - o.x, y - o.y, z - o.z}; }
    constexpr Vector3 operator-() const { return {-x, -y, -z}; }
    constexpr Vector3 operator*(float s) const { return {x * s, y * s, z * s}; }
    // Zero is not tested here and yields infinities or NaN, so Normalized and MoveTowards check
    // the length before they divide.
    constexpr Vector3 operator/(float s) const { return {x / s, y / s, z / s}; }
    Vector3& operator+=(Vector3 o) {
        x += o.x;
        y += o.y;
        z += o.z;
        return *this;
    }
    Vector3& operator-=(Vector3 o) {
        x -= o.x;
        y -= o.y;
        z -= o.z;
        return *this;
    }
    Vector3& operator*=(float s) {
        x *= s;
        y *= s;
        z *= s;
        return *this;
    }
    /// Exact component equality (see Approximately for the tolerant form).
    constexpr bool operator==(const Vector3&) const = default;

    // Every index other than 0 and 1 selects z.
    float& operator[](int i) { return i == 0 ? x : (i == 1 ? y : z); }
    float operator[](int i) const { return i == 0 ? x : (i == 1 ? y : z); }

    constexpr float SqrMagnitude() const { return x * x + y * y + z * z; }
    float Magnitude() const { return std::sqrt(SqrMagnitude()); }
    Vector3 Normalized() const {
        float m = Magnitude();
        // A length of 1e-5 or less gives the zero vector, so the result is not always of unit
        // length. (3, 0, 4) has length 5 and becomes (0.6, 0, 0.8).
        return m > 1e-5f ? *this / m : Vector3{};
    }

    static constexpr float Dot(Vector3 a, Vector3 b) { return a.x * b.x + a.y * b.y + a.z * b.z; }
    static constexpr Vector3 Cross(Vector3 a, Vector3 b) {
        // Operand order matters: swapping a and b negates the result.
        return {a.y * b.z - a.z * b.y, a.z * b.x - a.x * b.z, a.x * b.y - a.y * b.x};
    }
    static constexpr Vector3 Scale(Vector3 a, Vector3 b) { return {a.x * b.x, a.y * b.y, a.z * b.z}; }
    static float Distance(Vector3 a, Vector3 b) { return (a - b).Magnitude(); }
    static Vector3 Lerp(Vector3 a, Vector3 b, float t) {
        t = t < 0 ? 0 : (t > 1 ? 1 : t);
        return a + (b - a) * t;
    }
    // t outside [0, 1] extrapolates: from x = 0 to x = 10, t = 1.5 gives 15, where Lerp stops at
    // 10.
    static constexpr Vector3 LerpUnclamped(Vector3 a, Vector3 b, float t) { return a + (b - a) * t; }
    static Vector3 MoveTowards(Vector3 current, Vector3 target, float maxDelta) {
        Vector3 d = target - current;
        float m = d.Magnitude();
        // Returning the target itself avoids overshoot and rounding drift. The zero test matters
        // when maxDelta is negative, since 0 <= maxDelta then fails and the next line would divide
        // by zero.
        if (m <= maxDelta || m == 0.0f) return target;
        // A negative maxDelta steps away from the target. From the origin towards (10, 0, 0), 3
        // gives (3, 0, 0) and -3 gives (-3, 0, 0).
        return current + d / m * maxDelta;
    }
    static constexpr Vector3 Min(Vector3 a, Vector3 b) {
        // Each axis is chosen on its own, so the result may equal neither input: (1, 5, 0) and (2,
        // 3, 0) give (1, 3, 0).
        return {a.x < b.x ? a.x : b.x, a.y < b.y ? a.y : b.y, a.z < b.z ? a.z : b.z};
    }
    static constexpr Vector3 Max(Vector3 a, Vector3 b) {
        return {a.x > b.x ? a.x : b.x, a.y > b.y ? a.y : b.y, a.z > b.z ? a.z : b.z};
    }
    /// The engine's tolerant equality: squared distance below 9.9999994e-11.
    static bool Approximately(Vector3 a, Vector3 b) { return (a - b).SqrMagnitude() < 9.99999944e-11f; }
};

inline constexpr Vector3 operator*(float s, Vector3 v) { return v * s; }

} // namespace engine
