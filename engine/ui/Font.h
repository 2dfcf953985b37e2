#pragma once
#include "engine/core/Object.h"
#include "engine/core/Rect.h"

#include <cstdint>
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

namespace engine {

class Texture;

/// A TrueType font whose glyphs are baked on first use as signed-distance fields into the shared UI
/// atlas, so that text stays crisp at any size and can have an outline at no extra cost.
/// Metrics are in pixels of the baked size (k_BaseSize); text scales them by fontSize / k_BaseSize.
class Font : public Object {
  public:
    static constexpr float k_BaseSize = 48.0f;
    /// Distance covered by the field on each side of a glyph's edge, in baked pixels.
    static constexpr int k_Padding = 6;

    struct Glyph {
        float advance = 0;
        /// Quad relative to the pen on the baseline, y up, baked pixels; empty for blank glyphs.
        float x0 = 0, y0 = 0, x1 = 0, y1 = 0;
        Rect uv;
        std::shared_ptr<Texture> texture;
    };

    Font();
    ~Font() override;

    /// The game's font (the TTF file the build chose); null, with one error line, when it cannot load.
    static std::shared_ptr<Font> Default();
    /// Reads a TTF file; null and an error line naming the file when it is missing or not a font.
    static std::shared_ptr<Font> Load(const std::string& path);

    /// The glyph of a code point; a missing one falls back to '?'.
    const Glyph& GetGlyph(uint32_t codepoint);
    float Kerning(uint32_t left, uint32_t right);
    float ascent() const { return m_Ascent; }
    float descent() const { return m_Descent; }
    float lineHeight() const { return m_Ascent - m_Descent + m_LineGap; }
    /// Change of the stored field value (0..1) per baked pixel of distance.
    static float FieldPerPixel();

  private:
    bool Init(std::vector<uint8_t> data, const std::string& path);
    Glyph Bake(uint32_t codepoint);

    struct Impl;
    std::unique_ptr<Impl> m_Impl;
    std::unordered_map<uint32_t, Glyph> m_Glyphs;
    std::unordered_map<uint64_t, float> m_Kerning;
    float m_Scale = 1;
    float m_Ascent = 0, m_Descent = 0, m_LineGap = 0;
};

} // namespace engine
