/*
 * Turns a sprite into quads or triangles for the batcher: the whole rect, a bordered grid of up to
 * nine parts, or the part left by a fill amount. Populate gets the sprite through sprite(), which
 * resolves the stored name, and then takes one path by imageType. Each path works out positions in
 * the rect and the matching coordinates within the sprite's uv area, and draws in drawColor().
 */
#include "engine/ui/Image.h"

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Mathf.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Sprite.h"
#include "engine/ui/SpriteLibrary.h"
#include "engine/ui/UiBatcher.h"

#include <algorithm>
#include <cmath>

namespace engine {

std::vector<std::pair<std::string, int>> EnumNames<ImageType>::Get() {
    return {{"Simple", 0}, {"Sliced", 1}, {"Filled", 2}};
}
std::vector<std::pair<std::string, int>> EnumNames<FillMethod>::Get() {
    return {{"Horizontal", 0}, {"Vertical", 1}, {"Radial360", 2}};
}

namespace {
// A ratio such as 0 / 0 gives NaN, which counts as 0 here and leaves the fill empty.
float Clamp01OrZero(float v) { return std::isnan(v) ? 0.0f : Mathf::Clamp01(v); }

// Maps a local point of rect r to the sprite's texture coordinates.
Vector2 UvAt(const Rect& r, const Rect& uv, Vector2 p) {
    float tx = r.width != 0 ? (p.x - r.x) / r.width : 0.0f;
    float ty = r.height != 0 ? (p.y - r.y) / r.height : 0.0f;
    return {uv.x + tx * uv.width, uv.y + ty * uv.height};
}

void Quad(UiBatcher& b, const std::shared_ptr<Sprite>& s, Color c, const Rect& r, const Rect& uv) {
    Vector2 p[4] = {{r.xMin(), r.yMin()}, {r.xMin(), r.yMax()}, {r.xMax(), r.yMax()}, {r.xMax(), r.yMin()}};
    Vector2 t[4] = {{uv.xMin(), uv.yMin()}, {uv.xMin(), uv.yMax()}, {uv.xMax(), uv.yMax()}, {uv.xMax(), uv.yMin()}};
    b.AddQuad(s->texture, p, t, c);
}
} // namespace

void Image::Fields(FieldVisitor& v) {
    Graphic::Fields(v);
    BR_PROPERTY(v, m_Sprite);
    BR_FIELD(v, imageType);
    BR_FIELD(v, fillMethod);
    BR_FIELD(v, fillOrigin);
    BR_PROPERTY(v, m_FillAmount);
    BR_FIELD(v, fillClockwise);
    BR_FIELD(v, pixelsPerUnitMultiplier);
}

// Clamped on reading as well, because Fields hands the raw member to the visitor, past the setter.
float Image::fillAmount() const { return Clamp01OrZero(m_FillAmount); }
void Image::SetFillAmount(float amount) { m_FillAmount = Clamp01OrZero(amount); }

std::shared_ptr<Sprite> Image::sprite() {
    // The name is the stored form (scene data writes it); resolve it whenever it changed.
    if (!m_Resolved || m_ResolvedName != m_Sprite) {
        // Marked as resolved before the look-up, so a missing name is logged once and not on every
        // draw.
        m_Resolved = true;
        m_ResolvedName = m_Sprite;
        m_ResolvedSprite = m_Sprite.empty() ? nullptr : SpriteLibrary::Instance().Get(m_Sprite);
        if (!m_Sprite.empty() && !m_ResolvedSprite)
            Log::Error("Image '" + gameObject().name() + "': no sprite named '" + m_Sprite + "'");
    }
    return m_ResolvedSprite;
}

// Keeps the given sprite as the resolved one, so sprite() returns it without asking the library,
// while its name becomes the stored form.
void Image::SetSprite(std::shared_ptr<Sprite> s) {
    m_ResolvedSprite = std::move(s);
    m_Sprite = m_ResolvedSprite ? m_ResolvedSprite->name() : std::string();
    m_ResolvedName = m_Sprite;
    m_Resolved = true;
}

void Image::SetSprite(const std::string& name) {
    m_Sprite = name;
    // Forces a new look-up even when the name is the same as before.
    m_Resolved = false;
}

void Image::Populate(UiBatcher& b, float) {
    std::shared_ptr<Sprite> s = sprite();
    // An image with no sprite, or with an unknown name, is drawn with the "White" sprite in its
    // own colour.
    if (!s) s = SpriteLibrary::Instance().Get("White");
    if (!s) return;
    switch (imageType) {
    case ImageType::Simple:
        Quad(b, s, drawColor(), rectTransform().rect(), s->uv);
        break;
    case ImageType::Sliced:
        PopulateSliced(b, s);
        break;
    case ImageType::Filled:
        if (fillMethod == FillMethod::Radial360)
            PopulateRadial(b, s);
        else
            PopulateFilled(b, s);
        break;
    }
}

void Image::PopulateSliced(UiBatcher& b, const std::shared_ptr<Sprite>& s) {
    Rect r = rectTransform().rect();
    // Dividing border pixels by this gives local units: a 16 pixel border at 2 pixels per unit
    // covers 8 units. The lower bound prevents division by zero.
    float unit = std::max(s->pixelsPerUnit * pixelsPerUnitMultiplier, 1e-4f);
    float l = s->borderLeft / unit, rr = s->borderRight / unit, bo = s->borderBottom / unit, t = s->borderTop / unit;
    // A rect smaller than its borders shrinks them in proportion, so the corners never overlap.
    float fx = (l + rr) > std::fabs(r.width) && (l + rr) > 0 ? std::fabs(r.width) / (l + rr) : 1.0f;
    float fy = (bo + t) > std::fabs(r.height) && (bo + t) > 0 ? std::fabs(r.height) / (bo + t) : 1.0f;
    // Borders of 30 and 30 in a rect 40 wide are scaled by 0.667 to 20 each, which leaves the
    // middle column without width.
    l *= fx, rr *= fx, bo *= fy, t *= fy;
    float xs[4] = {r.xMin(), r.xMin() + l, r.xMax() - rr, r.xMax()};
    float ys[4] = {r.yMin(), r.yMin() + bo, r.yMax() - t, r.yMax()};
    float sw = s->width > 0 ? s->width : 1, sh = s->height > 0 ? s->height : 1;
    // Texture borders keep their full size even when the drawn ones were shrunk, so a corner is
    // squeezed rather than cropped.
    float us[4] = {s->uv.xMin(), s->uv.xMin() + s->borderLeft / sw * s->uv.width,
                   s->uv.xMax() - s->borderRight / sw * s->uv.width, s->uv.xMax()};
    float vs[4] = {s->uv.yMin(), s->uv.yMin() + s->borderBottom / sh * s->uv.height,
                   s->uv.yMax() - s->borderTop / sh * s->uv.height, s->uv.yMax()};
    Color c = drawColor();
    for (int j = 0; j < 3; ++j)
        for (int i = 0; i < 3; ++i) {
            // Skips parts without area, such as the column of a zero border or a middle squeezed
            // away.
            if (xs[i + 1] <= xs[i] || ys[j + 1] <= ys[j]) continue;
            Quad(b, s, c, {xs[i], ys[j], xs[i + 1] - xs[i], ys[j + 1] - ys[j]},
                 {us[i], vs[j], us[i + 1] - us[i], vs[j + 1] - vs[j]});
        }
}

void Image::PopulateFilled(UiBatcher& b, const std::shared_ptr<Sprite>& s) {
    float f = fillAmount();
    if (f <= 0.0f) return;
    Rect r = rectTransform().rect();
    Rect part = r;
    if (fillMethod == FillMethod::Horizontal) {
        part.width = r.width * f;
        // Origin 1 anchors the part at the far end: a quarter of a 200 wide rect is 50 wide and
        // starts 150 from the left.
        if (fillOrigin == 1) part.x = r.xMax() - part.width;
    } else {
        part.height = r.height * f;
        if (fillOrigin == 1) part.y = r.yMax() - part.height;
    }
    // The coordinates are cut to the same part as the rect, so filling uncovers the sprite instead
    // of stretching it.
    Vector2 uv0 = UvAt(r, s->uv, part.min()), uv1 = UvAt(r, s->uv, part.max());
    Quad(b, s, drawColor(), part, {uv0.x, uv0.y, uv1.x - uv0.x, uv1.y - uv0.y});
}

// Draws a sector as triangles around the rect's centre. Angles are in degrees, counter-clockwise
// from the right, and each step is the angle travelled from the start in the fill direction.
void Image::PopulateRadial(UiBatcher& b, const std::shared_ptr<Sprite>& s) {
    float f = fillAmount();
    if (f <= 0.0f) return;
    Rect r = rectTransform().rect();
    Vector2 c = r.center();
    float hw = r.width * 0.5f, hh = r.height * 0.5f;
    if (hw <= 0 || hh <= 0) return;
    // Origins 0 to 3 start at the bottom, right, top and left; other values are clamped to that
    // range.
    static constexpr float k_Start[4] = {270.0f, 0.0f, 90.0f, 180.0f};
    float a0 = k_Start[std::clamp(fillOrigin, 0, 3)];
    float dir = fillClockwise ? -1.0f : 1.0f;
    float sweep = f * 360.0f;
    // Where a ray from the centre at `deg` leaves the rect.
    auto edge = [&](float deg) {
        float a = deg * Mathf::Deg2Rad, dx = std::cos(a), dy = std::sin(a);
        // A ray almost parallel to an axis gets a huge distance there, so the other axis decides
        // where it leaves the rect.
        float tx = std::fabs(dx) > 1e-6f ? hw / std::fabs(dx) : 1e30f;
        float ty = std::fabs(dy) > 1e-6f ? hh / std::fabs(dy) : 1e30f;
        float t = std::min(tx, ty);
        return Vector2{c.x + dx * t, c.y + dy * t};
    };
    // The rect's boundary is straight between corners, so the sector is a fan over the corners it spans.
    float corner = std::atan2(hh, hw) * Mathf::Rad2Deg;
    std::vector<float> steps{0.0f};
    for (int turn = -2; turn <= 2; ++turn)
        for (float k : {corner, 180.0f - corner, 180.0f + corner, 360.0f - corner}) {
            // Each corner is tried over several full turns, so it is found whichever start and
            // direction apply. On a square filled clockwise from the bottom by 0.25, the corner at
            // 225 gives (225 - 270) * -1 = 45, inside the sweep of 90, so the steps are 0, 45 and
            // 90.
            float rel = (k + 360.0f * turn - a0) * dir;
            if (rel > 0.0f && rel < sweep) steps.push_back(rel);
        }
    steps.push_back(sweep);
    // Corners were added in no particular order; neighbouring steps must be adjacent angles for
    // the triangles to join without overlapping.
    std::sort(steps.begin(), steps.end());
    Color col = drawColor();
    for (size_t i = 0; i + 1 < steps.size(); ++i) {
        Vector2 p[3] = {c, edge(a0 + dir * steps[i]), edge(a0 + dir * steps[i + 1])};
        Vector2 t[3] = {UvAt(r, s->uv, p[0]), UvAt(r, s->uv, p[1]), UvAt(r, s->uv, p[2])};
        b.AddTriangle(s->texture, p, t, col);
    }
}

} // namespace engine
