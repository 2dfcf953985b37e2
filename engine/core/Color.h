/*
 * Colour values with comparison, scaling, blending and hex conversion, all usable in constant
 * expressions.
 */
#pragma once

namespace engine {

/// Four 32-bit floats r, g, b, a in 0..1.
struct Color {
    float r = 0.0f;
    float g = 0.0f;
    float b = 0.0f;
    float a = 1.0f;

    constexpr Color() = default;
    constexpr Color(float r_, float g_, float b_, float a_ = 1.0f) : r(r_), g(g_), b(b_), a(a_) {}

    static constexpr Color Black() { return {0, 0, 0, 1}; }
    static constexpr Color White() { return {1, 1, 1, 1}; }
    static constexpr Color Clear() { return {0, 0, 0, 0}; }
    static constexpr Color Yellow() { return {1, 0.92156863f, 0.015686275f, 1}; }
    static constexpr Color Red() { return {1, 0, 0, 1}; }

    /// The engine's colour comparison: the sum of squared differences below 9.99999944e-11.
    constexpr bool operator==(const Color& o) const {
        float dr = r - o.r, dg = g - o.g, db = b - o.b, da = a - o.a;
        // One channel off by 0.000005 gives 2.5e-11, which is equal; off by 0.001 gives 1e-6,
        // which is not. A NaN channel makes a colour unequal even to itself.
        return dr * dr + dg * dg + db * db + da * da < 9.99999944e-11f;
    }
    // Alpha is scaled too, and results are not clamped to 0..1.
    constexpr Color operator*(float s) const { return {r * s, g * s, b * s, a * s}; }
    static constexpr Color Lerp(Color x, Color y, float t) {
        // Outside 0..1 the nearer end colour results: t = 1.5 gives y.
        t = t < 0 ? 0 : (t > 1 ? 1 : t);
        return {x.r + (y.r - x.r) * t, x.g + (y.g - x.g) * t, x.b + (y.b - x.b) * t, x.a + (y.a - x.a) * t};
    }
    /// From 0xRRGGBB.
    static constexpr Color Hex(unsigned rgb, float alpha = 1.0f) {
        // 0xFF8000 gives r = 1, g = 128 / 255 = about 0.502, b = 0; bits above the low 24 are
        // ignored.
        return {((rgb >> 16) & 0xff) / 255.0f, ((rgb >> 8) & 0xff) / 255.0f, (rgb & 0xff) / 255.0f, alpha};
    }
};

} // namespace engine
