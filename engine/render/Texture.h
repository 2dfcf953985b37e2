#pragma once
#include "engine/core/Color.h"
#include "engine/core/Object.h"

#include <cstdint>
#include <vector>

namespace engine {

/// An RGBA8 image held on the CPU; the GPU copy is refreshed lazily after any change (see version()).
class Texture : public Object {
  public:
    Texture() = default;
    Texture(int width, int height);

    int width() const { return m_Width; }
    int height() const { return m_Height; }
    /// Resizes to width x height (negative sizes become 0); the pixels become transparent black.
    void Resize(int width, int height);
    /// Row-major RGBA bytes, bottom row first (the GL convention).
    const std::vector<uint8_t>& pixels() const { return m_Pixels; }
    void SetPixel(int x, int y, Color c);
    /// Transparent black outside the image.
    Color GetPixel(int x, int y) const;
    void Fill(Color c);

    /// Bilinear filtering when true, nearest texel otherwise.
    bool smooth = true;
    /// Repeat outside 0..1 when true, clamp otherwise.
    bool repeat = true;

    void Touch() { ++m_Version; }
    uint64_t version() const { return m_Version; }

  private:
    int m_Width = 0;
    int m_Height = 0;
    std::vector<uint8_t> m_Pixels;
    uint64_t m_Version = 1;
};

} // namespace engine
