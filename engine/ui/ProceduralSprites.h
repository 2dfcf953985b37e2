#pragma once
#include <algorithm>
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace engine {

class Sprite;

/// Draws sprites from signed-distance shapes as white shapes with smooth edges into the shared UI
/// atlas; images tint them with their colour. The engine brings panels, basic shapes and interface
/// glyphs; a game registers its own icons with the same shape helpers.
class ProceduralSprites {
  public:
    struct Point {
        float x, y;
    };
    /// Signed distance in pixels from a pixel centre to the shape's edge, negative inside.
    using Shape = std::function<float(Point)>;
    struct Recipe {
        /// Width and height in pixels.
        int size;
        Shape shape;
        /// Nine-slice border in pixels on every side.
        float border = 0;
    };

    static float Circle(Point p, Point centre, float radius);
    /// A box of half-size hx × hy with corners rounded by `radius`.
    static float Box(Point p, Point centre, float hx, float hy, float radius = 0);
    /// A line from a to b, `radius` thick on each side.
    static float Segment(Point p, Point a, Point b, float radius);
    static float Polygon(Point p, const std::vector<Point>& corners);
    /// `p` turned about `c` by `degrees`.
    static Point Rotate(Point p, Point c, float degrees);
    static float Union(float a, float b) { return std::min(a, b); }
    /// `a` with `b` cut out.
    static float Cut(float a, float b) { return std::max(a, -b); }

    /// Adds (or replaces) the sprite of that name.
    static void Register(const std::string& name, Recipe recipe);
    /// A new sprite for a registered name, or null when no recipe has that name.
    static std::shared_ptr<Sprite> Make(const std::string& name);
    /// Every registered name, sorted.
    static std::vector<std::string> Names();
};

} // namespace engine
