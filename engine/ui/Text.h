#pragma once
#include "engine/core/Rect.h"
#include "engine/data/FieldVisitor.h"
#include "engine/ui/Graphic.h"

#include <memory>
#include <string>
#include <utility>
#include <vector>

namespace engine {

class Font;

enum class TextAnchor {
    UpperLeft,
    UpperCenter,
    UpperRight,
    MiddleLeft,
    MiddleCenter,
    MiddleRight,
    LowerLeft,
    LowerCenter,
    LowerRight
};
/// A dark edge that keeps light text readable over a busy 3D view.
enum class TextEffect { None, Outline, Shadow };

template <> struct EnumNames<TextAnchor> { static std::vector<std::pair<std::string, int>> Get(); };
template <> struct EnumNames<TextEffect> { static std::vector<std::pair<std::string, int>> Get(); };

/// A text label: UTF-8 text in the game's font, wrapped at its rect's width, aligned in its rect.
class Text : public Graphic {
  public:
    Text();
    BR_COMPONENT(Text)
    void Fields(FieldVisitor& v) override;

    /// Height of a line's letters in canvas units.
    int fontSize = 40;
    TextAnchor alignment = TextAnchor::MiddleCenter;
    /// Thickens the letters.
    bool bold = false;
    TextEffect effect = TextEffect::Outline;
    Color effectColor{0.08f, 0.08f, 0.12f, 0.85f};
    /// Outline width (x), or shadow offset (x right, y up), in canvas units.
    Vector2 effectDistance{3.0f, -3.0f};
    /// Multiplies the font's line height.
    float lineSpacing = 1.0f;
    /// Breaks lines at spaces to fit the rect's width; off keeps each line whole.
    bool wrap = true;
    /// Draws a text cursor (an input field sets it while focused); not scene data.
    bool showCaret = false;
    /// Where the cursor stands, in code points from the start; -1 (or past the end) after the last letter.
    int caretIndex = -1;
    /// A highlighted run of letters [selectionStart, selectionEnd) in code points; empty when equal.
    int selectionStart = 0;
    int selectionEnd = 0;
    Color selectionColor{0.35f, 0.6f, 1.0f, 0.45f};

    const std::string& text() const { return m_Text; }
    void SetText(std::string text) { m_Text = std::move(text); }

    /// Width and height the text needs unwrapped, in canvas units (0 without a font).
    float preferredWidth();
    float preferredHeight();

    void Populate(UiBatcher& batcher, float pixelsPerUnit) override;

    /// One placed glyph of the last layout, in local units (for tests and tools).
    struct PlacedGlyph {
        uint32_t codepoint;
        float x0, y0, x1, y1;
    };
    const std::vector<PlacedGlyph>& Layout();

  private:
    struct Line {
        std::vector<uint32_t> chars;
        float width = 0;
    };
    std::vector<Line> BreakLines(Font& font, float scale, float maxWidth);

    /// What the cached layout was made from; most labels do not change from frame to frame.
    struct LayoutKey {
        std::string text;
        int fontSize = 0;
        TextAnchor alignment = TextAnchor::MiddleCenter;
        bool wrap = true;
        float lineSpacing = 0;
        Rect rect;
        bool operator==(const LayoutKey&) const = default;
    };
    std::string m_Text;
    LayoutKey m_LayoutKey;
    bool m_LayoutValid = false;
    /// Where each letter of the last layout starts (and the last one ends): the cursor's stops.
    struct Stop {
        float x, baseline;
    };
    Stop StopAt(int index) const;
    std::vector<Stop> m_Stops;
    float m_CaretX = 0, m_CaretBaseline = 0;
    std::vector<PlacedGlyph> m_Layout;
};

} // namespace engine
