/*
 * Turns a UTF-8 string into textured quads. Decode yields code points, BreakLines splits them into
 * measured lines, and Layout places the glyphs in the rect and records a stop per letter for the
 * cursor and selection. Populate draws that layout: the effect first, then the letters, then the
 * selection and caret. Layout caches its result under the inputs it depends on, and Populate must
 * call it before StopAt, which reads the stops it fills.
 */
#include "engine/ui/Text.h"

#include "engine/core/Mathf.h"
#include "engine/ui/Font.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Sprite.h"
#include "engine/ui/SpriteLibrary.h"
#include "engine/ui/UiBatcher.h"

#include <algorithm>
#include <cmath>

namespace engine {

std::vector<std::pair<std::string, int>> EnumNames<TextAnchor>::Get() {
    return {{"UpperLeft", 0},   {"UpperCenter", 1}, {"UpperRight", 2},  {"MiddleLeft", 3}, {"MiddleCenter", 4},
            {"MiddleRight", 5}, {"LowerLeft", 6},   {"LowerCenter", 7}, {"LowerRight", 8}};
}
std::vector<std::pair<std::string, int>> EnumNames<TextEffect>::Get() {
    return {{"None", 0}, {"Outline", 1}, {"Shadow", 2}};
}

namespace {
// Decodes UTF-8; a malformed byte becomes U+FFFD (drawn as '?') rather than being skipped silently.
std::vector<uint32_t> Decode(const std::string& s) {
    std::vector<uint32_t> out;
    for (size_t i = 0; i < s.size();) {
        unsigned char c = static_cast<unsigned char>(s[i]);
        // n counts the continuation bytes the lead byte announces; -1 marks a byte that cannot
        // start a character.
        int n = c < 0x80 ? 0 : (c & 0xE0) == 0xC0 ? 1 : (c & 0xF0) == 0xE0 ? 2 : (c & 0xF8) == 0xF0 ? 3 : -1;
        bool ok = n >= 0 && i + static_cast<size_t>(n) < s.size();
        // The mask keeps the lead byte's payload bits: 0x1F for n = 1, 0x0F for 2, 0x07 for 3. The
        // bytes C3 A9 give 3, then (3 << 6) | 0x29 = 0xE9.
        uint32_t cp = n <= 0 ? c : (c & (0x3Fu >> n));
        for (int k = 1; ok && k <= n; ++k) {
            unsigned char cc = static_cast<unsigned char>(s[i + static_cast<size_t>(k)]);
            ok = (cc & 0xC0) == 0x80;
            cp = (cp << 6) | (cc & 0x3Fu);
        }
        if (!ok) {
            out.push_back(0xFFFD);
            // Steps over one byte only, so a valid character right after a broken sequence
            // survives: C3 41 gives U+FFFD, then 'A'.
            ++i;
            continue;
        }
        out.push_back(cp);
        i += static_cast<size_t>(n) + 1;
    }
    return out;
}
} // namespace

Text::Text() { raycastTarget = false; }

void Text::Fields(FieldVisitor& v) {
    Graphic::Fields(v);
    BR_PROPERTY(v, m_Text);
    BR_FIELD_IN(v, fontSize, 1, 1000);
    BR_FIELD(v, alignment);
    BR_FIELD(v, bold);
    BR_FIELD(v, effect);
    BR_FIELD(v, effectColor);
    BR_FIELD(v, effectDistance);
    BR_FIELD(v, lineSpacing);
    BR_FIELD(v, wrap);
}

std::vector<Text::Line> Text::BreakLines(Font& font, float scale, float maxWidth) {
    // Starts with one empty line, so lines.back() is valid and empty text still counts as one line
    // high.
    std::vector<Line> lines(1);
    auto width = [&](const std::vector<uint32_t>& cs) {
        float w = 0;
        for (size_t i = 0; i < cs.size(); ++i) {
            w += font.GetGlyph(cs[i]).advance * scale;
            if (i + 1 < cs.size()) w += font.Kerning(cs[i], cs[i + 1]) * scale;
        }
        return w;
    };
    for (uint32_t cp : Decode(m_Text)) {
        if (cp == '\n') {
            lines.emplace_back();
            continue;
        }
        if (cp == '\r') continue;
        if (cp == '\t') cp = ' ';
        Line& line = lines.back();
        // The running width grows by the kerning to the previous letter and this letter's advance.
        float grow = font.GetGlyph(cp).advance * scale;
        if (!line.chars.empty()) grow += font.Kerning(line.chars.back(), cp) * scale;
        line.chars.push_back(cp);
        line.width += grow;
        // A space may overrun the width without a break; the next letter then triggers it.
        if (!wrap || maxWidth <= 0 || cp == ' ' || line.width <= maxWidth) continue;
        // Over the width: move the last word to a new line (or break the word when it is alone).
        auto space = std::find(line.chars.rbegin(), line.chars.rend(), static_cast<uint32_t>(' '));
        Line next;
        if (space != line.chars.rend()) {
            // cut is the index just after the last space. For "ab cd" it is 3: "cd" moves to the
            // next line, and resizing to 2 drops the space as well.
            size_t cut = static_cast<size_t>(line.chars.rend() - space);
            next.chars.assign(line.chars.begin() + static_cast<long>(cut), line.chars.end());
            line.chars.resize(cut - 1);
        } else if (line.chars.size() > 1) {
            next.chars.push_back(line.chars.back());
            line.chars.pop_back();
        } else {
            // A single letter wider than the rect stays where it is, since moving it would never
            // make it fit.
            continue;
        }
        // Both parts are measured afresh, because the dropped space and the kerning across the cut
        // no longer count.
        line.width = width(line.chars);
        next.width = width(next.chars);
        lines.push_back(std::move(next));
    }
    return lines;
}

// The returned reference is to the cached vector, which the next rebuild replaces. Without a font
// or a positive size the cache is marked invalid, so the layout is rebuilt once both are there.
const std::vector<Text::PlacedGlyph>& Text::Layout() {
    std::shared_ptr<Font> font = Font::Default();
    if (!font || fontSize <= 0) {
        m_Layout.clear();
        m_LayoutValid = false;
        return m_Layout;
    }
    Rect r = rectTransform().rect();
    LayoutKey key{m_Text, fontSize, alignment, wrap, lineSpacing, r};
    if (m_LayoutValid && key == m_LayoutKey) return m_Layout;
    std::vector<PlacedGlyph> out;
    // Glyph metrics are in pixels at the font's base size; scale turns them into canvas units.
    float scale = static_cast<float>(fontSize) / Font::k_BaseSize;
    std::vector<Line> lines = BreakLines(*font, scale, r.width);
    float lineH = font->lineHeight() * scale * lineSpacing;
    float blockH = lineH * static_cast<float>(lines.size());
    // The anchors are numbered row by row, so MiddleRight, 5, gives column 2 and row 1.
    int col = static_cast<int>(alignment) % 3, row = static_cast<int>(alignment) / 3;
    // y points up, so top is the upper edge of the whole block. Three lines of 40 centred in the
    // rect start 60 above its centre.
    float top = row == 0 ? r.yMax() : row == 1 ? r.center().y + blockH * 0.5f : r.yMin() + blockH;
    float baseline = top - font->ascent() * scale;
    m_Stops.clear();
    for (const Line& line : lines) {
        float x = col == 0 ? r.xMin() : col == 1 ? r.center().x - line.width * 0.5f : r.xMax() - line.width;
        for (size_t i = 0; i < line.chars.size(); ++i) {
            // Letters without a texture get a stop too, so the cursor can stand beside them though
            // they draw nothing.
            m_Stops.push_back({x, baseline});
            const Font::Glyph& g = font->GetGlyph(line.chars[i]);
            if (g.texture)
                out.push_back({line.chars[i], x + g.x0 * scale, baseline + g.y0 * scale, x + g.x1 * scale,
                               baseline + g.y1 * scale});
            x += g.advance * scale;
            if (i + 1 < line.chars.size()) x += font->Kerning(line.chars[i], line.chars[i + 1]) * scale;
        }
        m_CaretX = x;
        m_CaretBaseline = baseline;
        baseline -= lineH;
    }
    // One more stop marks the end of the text, so n placed letters have n + 1 stops.
    m_Stops.push_back({m_CaretX, m_CaretBaseline});
    m_LayoutKey = std::move(key);
    m_Layout = std::move(out);
    m_LayoutValid = true;
    return m_Layout;
}

// A width limit of 0 turns wrapping off in BreakLines, so only newlines split the text here.
float Text::preferredWidth() {
    std::shared_ptr<Font> font = Font::Default();
    if (!font) return 0;
    float w = 0;
    for (const Line& l : BreakLines(*font, static_cast<float>(fontSize) / Font::k_BaseSize, 0))
        w = std::max(w, l.width);
    return w;
}

float Text::preferredHeight() {
    std::shared_ptr<Font> font = Font::Default();
    if (!font) return 0;
    float scale = static_cast<float>(fontSize) / Font::k_BaseSize;
    return font->lineHeight() * scale * lineSpacing * static_cast<float>(BreakLines(*font, scale, 0).size());
}

void Text::Populate(UiBatcher& b, float pixelsPerUnit) {
    std::shared_ptr<Font> font = Font::Default();
    // An empty text still goes on when the caret shows, so a focused empty field has a cursor.
    if (!font || (m_Text.empty() && !showCaret)) return;
    const std::vector<PlacedGlyph>& glyphs = Layout();
    float scale = static_cast<float>(fontSize) / Font::k_BaseSize;
    // Screen pixels per baked glyph pixel decide how wide one pixel of smoothing is in field units.
    float screenPerBaked = std::max(scale * pixelsPerUnit, 1e-3f);
    // The fewer screen pixels a baked pixel covers, the wider the smoothing band in field units,
    // so small text keeps soft edges. The clamp bounds it at both ends.
    float soft = Mathf::Clamp(0.7f * Font::FieldPerPixel() / screenPerBaked, 0.01f, 0.3f);
    // Lowering the threshold moves the cut outward, which thickens the letters.
    float edge = 0.5f - (bold ? 0.9f * Font::FieldPerPixel() : 0.0f);
    Color fill = drawColor();
    Color fx = effectColor;
    // The effect fades along with the letters.
    fx.a *= fill.a;

    auto emit = [&](float dx, float dy, Color c, float e) {
        for (const PlacedGlyph& pg : glyphs) {
            const Font::Glyph& g = font->GetGlyph(pg.codepoint);
            Vector2 p[4] = {
                {pg.x0 + dx, pg.y0 + dy}, {pg.x0 + dx, pg.y1 + dy}, {pg.x1 + dx, pg.y1 + dy}, {pg.x1 + dx, pg.y0 + dy}};
            Vector2 t[4] = {{g.uv.xMin(), g.uv.yMin()},
                            {g.uv.xMin(), g.uv.yMax()},
                            {g.uv.xMax(), g.uv.yMax()},
                            {g.uv.xMax(), g.uv.yMin()}};
            b.AddQuad(g.texture, p, t, c, {e, soft});
        }
    };
    if (effect == TextEffect::Outline && fx.a > 0) {
        // The outline is the same field cut at a lower threshold, drawn under the letters.
        float widthBaked = Mathf::Clamp(effectDistance.x / scale, 0.0f, Font::k_Padding - 1.0f);
        emit(0, 0, fx, std::max(edge - widthBaked * Font::FieldPerPixel(), 0.02f));
    } else if (effect == TextEffect::Shadow && fx.a > 0) {
        emit(effectDistance.x, effectDistance.y, fx, edge);
    }
    // Drawn after the effect so that the letters lie on top of it.
    emit(0, 0, fill, edge);
    auto white = SpriteLibrary::Instance().Get("White");
    if (!white) return;
    const Rect& u = white->uv;
    Vector2 t[4] = {{u.xMin(), u.yMin()}, {u.xMin(), u.yMax()}, {u.xMax(), u.yMax()}, {u.xMax(), u.yMin()}};
    auto bar = [&](float x0, float x1, float baseline, Color c) {
        float y0 = baseline + font->descent() * scale, y1 = baseline + font->ascent() * scale;
        Vector2 p[4] = {{x0, y0}, {x0, y1}, {x1, y1}, {x1, y0}};
        b.AddQuad(white->texture, p, t, c);
    };
    if (selectionEnd != selectionStart) {
        // Over the letters, translucent: one band per line the selection touches.
        int from = std::min(selectionStart, selectionEnd), to = std::max(selectionStart, selectionEnd);
        Color c = selectionColor;
        c.a *= fill.a;
        for (int i = from; i < to; ++i) {
            Stop a = StopAt(i), z = StopAt(i + 1);
            if (z.baseline == a.baseline) bar(a.x, z.x, a.baseline, c);
        }
    }
    if (showCaret) {
        // A thin bar before the letter at the cursor, as tall as the font's letters.
        Stop at = StopAt(caretIndex);
        // The last stop is the end of the text, so with n letters an index of n already counts as
        // the end. There the bar shifts right a little, away from the last letter.
        bool atEnd = caretIndex < 0 || static_cast<size_t>(caretIndex) + 1 >= m_Stops.size();
        float x0 = at.x + (atEnd ? 2.0f * scale : 0.0f);
        bar(x0, x0 + std::max(3.0f * scale, 1.0f), at.baseline, fill);
    }
}

// An index out of range, including -1, falls back to the end of the text.
Text::Stop Text::StopAt(int index) const {
    if (m_Stops.empty()) return {m_CaretX, m_CaretBaseline};
    if (index < 0 || static_cast<size_t>(index) >= m_Stops.size()) return m_Stops.back();
    return m_Stops[static_cast<size_t>(index)];
}

} // namespace engine
