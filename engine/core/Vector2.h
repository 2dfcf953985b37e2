/*
 * Gives componentwise float arithmetic on small values passed by copy, where only += and -= change
 * the vector they are called on.
 */
#pragma once
#include <cmath>

namespace engine {

/// Two 32-bit floats: texture coordinates and screen positions.
struct Vector2 {
    float x = 0.0f;
    float y = 0.0f;

    constexpr Vector2() = default;
    constexpr Vector2(float x_, float y_) : x(x_), y(y_) {}

    constexpr Vector2 operator+(Vector2 o) const { return {x + o.x, y + o.y}; }
    constexpr Vector2 operator-(Vector2 o) const { return {x - o.x, y - o.y}; }
    constexpr Vector2 operator-() const { return {-x, -y}; }
    constexpr Vector2 operator*(float s) const { return {x * s, y * s}; }
    constexpr Vector2 operator/(float s) const { return {x / s, y / s}; }
    Vector2& operator+=(Vector2 o) {
        x += o.x;
        y += o.y;
        return *this;
    }
    Vector2& operator-=(Vector2 o) {
        x -= o.x;
        y -= o.y;
        return *this;
    }
    // Compares exactly, component by component, so sums that differ only by float rounding are
    // unequal, and a NaN component makes a vector unequal to itself.
    constexpr bool operator==(const Vector2&) const = default;
    // For (3, 4) this is sqrt(9 + 16) = 5.
    float Magnitude() const { return std::sqrt(x * x + y * y); }
    static constexpr Vector2 Scale(Vector2 a, Vector2 b) { return {a.x * b.x, a.y * b.y}; }
};

inline constexpr Vector2 operator*(float s, Vector2 v) { return v * s; }

} // namespace engine
