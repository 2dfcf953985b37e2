/*
 * Loads a TrueType file and turns its code points into distance-field glyphs in the shared atlas.
 * Load reads the bytes, and Init sets up the stb_truetype state, the scale and the vertical
 * metrics. GetGlyph then bakes a glyph on first use and keeps it, as Kerning does with pairs. Init
 * has to succeed before either is called; Load ensures this by returning null otherwise.
 */
#include "engine/ui/Font.h"

#include "engine/core/Log.h"
#include "engine/data/AssetRegistry.h"
#include "engine/render/Texture.h"
#include "engine/ui/UiAtlas.h"

#define STB_TRUETYPE_IMPLEMENTATION
#define STBTT_STATIC
#include <stb_truetype.h>

#include <fstream>
#include <iterator>

namespace engine {

namespace {
constexpr unsigned char k_OnEdge = 128;
// 128 / 6 is about 21.3 steps per baked pixel, so the field falls from 128 on the edge to 0 at the
// full padding distance outside it.
constexpr float k_DistScale = static_cast<float>(k_OnEdge) / Font::k_Padding;
} // namespace

struct Font::Impl {
    // The stb_truetype info points into these bytes rather than copying them, so they must stay
    // unchanged for as long as the font lives.
    std::vector<uint8_t> data;
    stbtt_fontinfo info{};
};

Font::Font() : m_Impl(std::make_unique<Impl>()) {}
Font::~Font() = default;

float Font::FieldPerPixel() { return k_DistScale / 255.0f; }

std::shared_ptr<Font> Font::Default() {
    // The font ships with the content (the build copies it from a Debian fonts package).
    static std::shared_ptr<Font> s_Default = Load(AssetRegistry::DefaultContentRoot() + "/fonts/default.ttf");
    return s_Default;
}

std::shared_ptr<Font> Font::Load(const std::string& path) {
    std::ifstream f(path, std::ios::binary);
    if (!f) {
        Log::Error("Font: cannot open '" + path + "'");
        return nullptr;
    }
    std::vector<uint8_t> data((std::istreambuf_iterator<char>(f)), std::istreambuf_iterator<char>());
    auto font = std::make_shared<Font>();
    if (!font->Init(std::move(data), path)) return nullptr;
    return font;
}

bool Font::Init(std::vector<uint8_t> data, const std::string& path) {
    m_Impl->data = std::move(data);
    const unsigned char* bytes = m_Impl->data.data();
    // An empty file has no header to read, so it takes the failure path without calling the
    // library.
    int offset = m_Impl->data.empty() ? -1 : stbtt_GetFontOffsetForIndex(bytes, 0);
    if (offset < 0 || !stbtt_InitFont(&m_Impl->info, bytes, offset)) {
        Log::Error("Font: '" + path + "' is not a TrueType font");
        return false;
    }
    SetName(path);
    m_Scale = stbtt_ScaleForPixelHeight(&m_Impl->info, k_BaseSize);
    int a, d, g;
    stbtt_GetFontVMetrics(&m_Impl->info, &a, &d, &g);
    m_Ascent = a * m_Scale;
    m_Descent = d * m_Scale;
    m_LineGap = g * m_Scale;
    return true;
}

// The left code point fills the high half of the key, so "AV" and "VA" are remembered apart.
float Font::Kerning(uint32_t left, uint32_t right) {
    // The font's kerning lookup walks its tables; text is laid out every frame, so remember each pair.
    uint64_t key = (static_cast<uint64_t>(left) << 32) | right;
    auto it = m_Kerning.find(key);
    if (it != m_Kerning.end()) return it->second;
    float k = stbtt_GetCodepointKernAdvance(&m_Impl->info, static_cast<int>(left), static_cast<int>(right)) * m_Scale;
    m_Kerning.emplace(key, k);
    return k;
}

const Font::Glyph& Font::GetGlyph(uint32_t cp) {
    auto it = m_Glyphs.find(cp);
    if (it != m_Glyphs.end()) return it->second;
    // '?' is baked even when the font lacks it; otherwise the fallback would call itself without
    // end.
    if (cp != '?' && cp != ' ' && stbtt_FindGlyphIndex(&m_Impl->info, static_cast<int>(cp)) == 0) {
        const Glyph& q = GetGlyph('?');
        // References into an unordered_map survive its growth, so q stays valid here, as do glyphs
        // handed out earlier.
        return m_Glyphs.emplace(cp, q).first->second;
    }
    return m_Glyphs.emplace(cp, Bake(cp)).first->second;
}

Font::Glyph Font::Bake(uint32_t cp) {
    Glyph g;
    int adv, lsb;
    stbtt_GetCodepointHMetrics(&m_Impl->info, static_cast<int>(cp), &adv, &lsb);
    g.advance = adv * m_Scale;
    int w = 0, h = 0, xoff = 0, yoff = 0;
    unsigned char* sdf = stbtt_GetCodepointSDF(&m_Impl->info, m_Scale, static_cast<int>(cp), k_Padding, k_OnEdge,
                                               k_DistScale, &w, &h, &xoff, &yoff);
    // A blank such as a space has no field: it keeps its advance and an empty quad.
    if (!sdf) return g;
    auto slot = UiAtlas::Shared().Allocate(w, h);
    if (!slot) {
        Log::Error("UI atlas: no room for a glyph");
        stbtt_FreeSDF(sdf, nullptr);
        // GetGlyph stores this blank result, so the code point is not baked again.
        return g;
    }
    // The field comes top row first; the atlas keeps the bottom row first.
    for (int row = 0; row < h; ++row)
        for (int x = 0; x < w; ++x)
            slot->texture->SetPixel(slot->x + x, slot->y + h - 1 - row, {1, 1, 1, sdf[row * w + x] / 255.0f});
    stbtt_FreeSDF(sdf, nullptr);
    g.x0 = static_cast<float>(xoff);
    g.x1 = static_cast<float>(xoff + w);
    // The library measures y downwards from the baseline, so signs flip: yoff -40 with h 52 gives
    // a top of 40 and a bottom of -12.
    g.y1 = static_cast<float>(-yoff);
    g.y0 = static_cast<float>(-yoff - h);
    g.uv = slot->uv;
    g.texture = slot->texture;
    return g;
}

} // namespace engine
