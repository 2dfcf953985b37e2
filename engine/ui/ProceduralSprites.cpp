/*
 * Turns named signed-distance recipes into sprites. The recipes live in one shared book, filled
 * with the built-in shapes on first use and extended through Register. Make looks a recipe up,
 * reserves a square slot in the shared atlas, evaluates the shape at each pixel centre and writes
 * white with the distance turned into alpha. The returned sprite points at that slot and carries
 * the recipe's size and border. Shapes work in slot pixels with y growing upwards, and combine by
 * min for union and max for intersection.
 */
#include "engine/ui/ProceduralSprites.h"

#include "engine/core/Log.h"
#include "engine/core/Mathf.h"
#include "engine/core/RecipeBook.h"
#include "engine/render/Texture.h"
#include "engine/ui/Sprite.h"
#include "engine/ui/UiAtlas.h"

#include <algorithm>
#include <cmath>
#include <map>

namespace engine {

namespace {

using P = ProceduralSprites::Point;
using Recipe = ProceduralSprites::Recipe;

P operator-(P a, P b) { return {a.x - b.x, a.y - b.y}; }
float Dot(P a, P b) { return a.x * b.x + a.y * b.y; }
float Len(P a) { return std::sqrt(Dot(a, a)); }

std::vector<P> StarPoints(P c, float outer, float inner) {
    std::vector<P> v;
    for (int i = 0; i < 10; ++i) {
        // Corners lie 36 degrees apart, starting at the top point, and alternate between the outer
        // and inner radius.
        float a = (90.0f + 36.0f * i) * Mathf::Deg2Rad;
        float r = (i % 2 == 0) ? outer : inner;
        v.push_back({c.x + std::cos(a) * r, c.y + std::sin(a) * r});
    }
    return v;
}

/// The built-in panels, shapes and interface glyphs, then whatever the game registers.
RecipeBook<Recipe>& Recipes() {
    static RecipeBook<Recipe> s_Recipes = [] {
        using S = ProceduralSprites;
        std::map<std::string, Recipe> built;
        auto& m = built;
        const P c{48, 48};
        // A constant distance well below zero makes every pixel fully opaque.
        m["White"] = {8, [](P) { return -8.0f; }};
        // Rounded rectangles leave a 2 px margin so their smooth edge lies inside the slot.
        m["RoundedPanel"] = {64, [](P p) { return S::Box(p, {32, 32}, 30, 30, 24); }, 28};
        // The border must enclose the corner curve for slicing to keep it undistorted: a 2 px
        // margin plus radius 40 ends at 42, inside the 44 px border.
        m["RoundedButton"] = {96, [](P p) { return S::Box(p, {48, 48}, 46, 46, 40); }, 44};
        // Taking fabs of the distance and subtracting 3 leaves a 6 px band around the outline. Its
        // outer edge has half-size 27 + 3 = 30 and radius 21 + 3 = 24, the same as RoundedPanel.
        m["RoundedFrame"] = {64, [](P p) { return std::fabs(S::Box(p, {32, 32}, 27, 27, 21)) - 3.0f; }, 28};
        m["Circle"] = {96, [c](P p) { return S::Circle(p, c, 46); }};
        m["Ring"] = {96, [c](P p) { return std::fabs(S::Circle(p, c, 41)) - 5.0f; }};
        // Subtracting 4 from a polygon's distance grows it by 4 px and rounds its corners, so the
        // corner at x = 6 reaches out to x = 2.
        m["ArrowUp"] = {64, [](P p) { return S::Polygon(p, {{6, 12}, {32, 56}, {58, 12}}) - 4.0f; }};
        m["ArrowDown"] = {64, [](P p) { return S::Polygon(p, {{6, 52}, {58, 52}, {32, 8}}) - 4.0f; }};
        m["ArrowLeft"] = {64, [](P p) { return S::Polygon(p, {{52, 6}, {8, 32}, {52, 58}}) - 4.0f; }};
        m["ArrowRight"] = {64, [](P p) { return S::Polygon(p, {{12, 6}, {12, 58}, {56, 32}}) - 4.0f; }};
        m["Star"] = {96, [c](P p) { return S::Polygon(p, StarPoints({48, 46}, 44, 19)) - 2.0f; }};
        m["IconCheck"] = {
            96, [](P p) {
                return S::Union(S::Segment(p, {24, 50}, {42, 30}, 8), S::Segment(p, {42, 30}, {74, 68}, 8));
            }};
        m["IconCross"] = {
            96, [](P p) {
                return S::Union(S::Segment(p, {28, 28}, {68, 68}, 8), S::Segment(p, {28, 68}, {68, 28}, 8));
            }};
        m["IconPause"] = {96, [](P p) {
                              return S::Union(S::Box(p, {35, 48}, 9, 28, 4), S::Box(p, {61, 48}, 9, 28, 4));
                          }};
        m["IconPlay"] = {96, [](P p) { return S::Polygon(p, {{32, 22}, {32, 74}, {76, 48}}) - 4.0f; }};
        m["IconGear"] = {96, [c](P p) {
                             float d = S::Circle(p, c, 28);
                             for (int k = 0; k < 8; ++k)
                                 d = S::Union(d, S::Box(S::Rotate(p, c, -45.0f * k), {80, 48}, 9, 8, 2));
                             // Turning the point by -45 * k places a tooth at +45 * k degrees.
                             // Each tooth starts 23 px from the centre, inside the disc of radius
                             // 28, so no gap shows. The hole is cut last, from the finished union.
                             return S::Cut(d, S::Circle(p, c, 11));
                         }};
        m["IconSound"] = {96, [](P p) {
                              float d = S::Polygon(p, {{16, 36}, {16, 60}, {32, 60}, {52, 78}, {52, 18}, {32, 36}});
                              float arcs = S::Union(std::fabs(S::Circle(p, {50, 48}, 20)) - 4.0f,
                                                    std::fabs(S::Circle(p, {50, 48}, 34)) - 4.0f);
                              // Taking the max with a wedge opening to the right keeps only the
                              // parts of both rings inside it.
                              arcs = std::max(arcs, S::Polygon(p, {{58, 48}, {96, 90}, {96, 6}}));
                              return S::Union(d, arcs);
                          }};
        m["IconMusic"] = {96, [](P p) {
                              float d = S::Union(S::Circle(p, {34, 26}, 12), S::Circle(p, {68, 34}, 12));
                              d = S::Union(d, S::Segment(p, {43, 26}, {43, 76}, 4));
                              d = S::Union(d, S::Segment(p, {77, 34}, {77, 84}, 4));
                              // The slanted beam spans x = 39 to 81, the outer sides of the two
                              // stems (43 - 4 and 77 + 4).
                              return S::Union(d, S::Polygon(p, {{39, 66}, {39, 80}, {81, 90}, {81, 76}}));
                          }};
        RecipeBook<Recipe> book;
        for (auto& [name, recipe] : built)
            book.Register(name, std::move(recipe));
        return book;
    }();
    return s_Recipes;
}

} // namespace

float ProceduralSprites::Circle(P p, P c, float r) { return Len(p - c) - r; }
float ProceduralSprites::Box(P p, P c, float hx, float hy, float radius) {
    // Measures against a core box shrunk by `radius`, then subtracts the radius at the end to
    // round the corners. Outside the core the positive parts give the distance; inside, the larger
    // negative part gives the nearest side. For half-size 30 and radius 24 the centre yields -6 -
    // 24 = -30, and a point 30 to the right yields 24 - 24 = 0.
    float qx = std::fabs(p.x - c.x) - hx + radius, qy = std::fabs(p.y - c.y) - hy + radius;
    float ox = std::max(qx, 0.0f), oy = std::max(qy, 0.0f);
    return std::sqrt(ox * ox + oy * oy) + std::min(std::max(qx, qy), 0.0f) - radius;
}
float ProceduralSprites::Segment(P p, P a, P b, float r) {
    P pa = p - a, ba = b - a;
    // Clamping the position along the line to its ends is what makes the caps round. The endpoints
    // must differ, because this divides by the squared length.
    float h = Mathf::Clamp01(Dot(pa, ba) / Dot(ba, ba));
    return Len({pa.x - ba.x * h, pa.y - ba.y * h}) - r;
}
float ProceduralSprites::Polygon(P p, const std::vector<P>& v) {
    // Keeps the smallest squared distance to an edge and takes a single root at the end. Needs at
    // least one corner, and neighbouring corners must differ.
    float d = Dot(p - v[0], p - v[0]);
    float s = 1.0f;
    for (size_t i = 0, j = v.size() - 1; i < v.size(); j = i, ++i) {
        P e = v[j] - v[i], w = p - v[i];
        float h = Mathf::Clamp01(Dot(w, e) / Dot(e, e));
        P b = {w.x - e.x * h, w.y - e.y * h};
        d = std::min(d, Dot(b, b));
        bool c1 = p.y >= v[i].y, c2 = p.y<v[j].y, c3 = e.x * w.y> e.y * w.x;
        // Flips the sign for each edge crossed by a ray from p towards +x, so an odd number of
        // crossings means inside, whichever way the corners wind. Using >= at one end and < at the
        // other keeps a corner level with p from counting twice where the outline passes through
        // it.
        if ((c1 && c2 && c3) || (!c1 && !c2 && !c3)) s = -s;
    }
    return s * std::sqrt(d);
}
ProceduralSprites::Point ProceduralSprites::Rotate(P p, P c, float degrees) {
    float a = degrees * Mathf::Deg2Rad, cs = std::cos(a), sn = std::sin(a);
    P d = p - c;
    // Positive angles turn counter-clockwise with y up.
    return {c.x + d.x * cs - d.y * sn, c.y + d.x * sn + d.y * cs};
}

void ProceduralSprites::Register(const std::string& name, Recipe recipe) {
    // Only stores the recipe; sprites made earlier keep their pixels.
    Recipes().Register(name, std::move(recipe));
}

std::vector<std::string> ProceduralSprites::Names() { return Recipes().Names(); }

std::shared_ptr<Sprite> ProceduralSprites::Make(const std::string& name) {
    const Recipe* found = Recipes().Find(name);
    // An unknown name or an empty shape returns null without a log entry, unlike a full atlas.
    // Each successful call takes a new slot and draws again.
    if (!found || !found->shape) return nullptr;
    const Recipe& r = *found;
    auto slot = UiAtlas::Shared().Allocate(r.size, r.size);
    if (!slot) {
        Log::Error("UI atlas: no room for sprite '" + name + "'");
        return nullptr;
    }
    for (int y = 0; y < r.size; ++y)
        for (int x = 0; x < r.size; ++x) {
            // Sample at the pixel centre; one pixel of smoothing across the edge.
            float d = r.shape({x + 0.5f, y + 0.5f});
            // Distance -0.5 or less gives alpha 1, the edge itself 0.5, and 0.5 or more gives 0.
            float a = Mathf::Clamp01(0.5f - d);
            if (a > 0.0f) slot->texture->SetPixel(slot->x + x, slot->y + y, {1, 1, 1, a});
        }
    auto s = std::make_shared<Sprite>();
    s->texture = slot->texture;
    s->uv = slot->uv;
    if (name == "White") {
        // Sample only the solid middle so that bilinear filtering never reaches the transparent gutter.
        float px = slot->uv.width / static_cast<float>(r.size);
        s->uv = {slot->uv.x + 2 * px, slot->uv.y + 2 * px, slot->uv.width - 4 * px, slot->uv.height - 4 * px};
    }
    // The size stays the full recipe size, even where the uv was narrowed above.
    s->width = s->height = static_cast<float>(r.size);
    s->borderLeft = s->borderBottom = s->borderRight = s->borderTop = r.border;
    return s;
}

} // namespace engine
