/*
 * A CPU-side image of four bytes per pixel in r, g, b, a order, stored row by row. Colours are
 * converted from floats on writing and back on reading, and whatever changes the pixels ends by
 * calling Touch.
 */
#include "engine/render/Texture.h"

#include <algorithm>
#include <cmath>

namespace engine {

namespace {
// Clamps before scaling, so out-of-range values cannot wrap around; 0.5 gives 127.5 and rounds to
// 128.
uint8_t ToByte(float v) { return static_cast<uint8_t>(std::lround(std::clamp(v, 0.0f, 1.0f) * 255.0f)); }
} // namespace

Texture::Texture(int width, int height) { Resize(width, height); }

void Texture::Resize(int width, int height) {
    m_Width = std::max(width, 0);
    m_Height = std::max(height, 0);
    // Resizing clears the image to transparent black; old pixels are not kept.
    m_Pixels.assign(static_cast<size_t>(m_Width) * static_cast<size_t>(m_Height) * 4u, 0);
    Touch();
}

void Texture::SetPixel(int x, int y, Color c) {
    if (x < 0 || y < 0 || x >= m_Width || y >= m_Height) return;
    // In a texture 4 wide, pixel (2, 1) starts at byte (1 * 4 + 2) * 4 = 24.
    size_t i = (static_cast<size_t>(y) * static_cast<size_t>(m_Width) + static_cast<size_t>(x)) * 4u;
    m_Pixels[i] = ToByte(c.r);
    m_Pixels[i + 1] = ToByte(c.g);
    m_Pixels[i + 2] = ToByte(c.b);
    m_Pixels[i + 3] = ToByte(c.a);
    Touch();
}

Color Texture::GetPixel(int x, int y) const {
    if (x < 0 || y < 0 || x >= m_Width || y >= m_Height) return Color::Clear();
    size_t i = (static_cast<size_t>(y) * static_cast<size_t>(m_Width) + static_cast<size_t>(x)) * 4u;
    return {m_Pixels[i] / 255.0f, m_Pixels[i + 1] / 255.0f, m_Pixels[i + 2] / 255.0f, m_Pixels[i + 3] / 255.0f};
}

void Texture::Fill(Color c) {
    uint8_t px[4] = {ToByte(c.r), ToByte(c.g), ToByte(c.b), ToByte(c.a)};
    for (size_t i = 0; i < m_Pixels.size(); ++i)
        m_Pixels[i] = px[i % 4];
    Touch();
}

} // namespace engine
