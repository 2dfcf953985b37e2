#pragma once
#include "engine/core/Object.h"
#include "engine/core/Rect.h"

#include <memory>

namespace engine {

class Texture;

/// An area of a texture that images draw, with the border that sliced images keep unscaled.
class Sprite : public Object {
  public:
    std::shared_ptr<Texture> texture;
    /// The area in 0..1 texture coordinates.
    Rect uv{0, 0, 1, 1};
    /// Size in texture pixels.
    float width = 0;
    float height = 0;
    /// Unscaled edges of a sliced image, in texture pixels: left, bottom, right, top.
    float borderLeft = 0, borderBottom = 0, borderRight = 0, borderTop = 0;
    /// Texture pixels per canvas unit: the border's size on screen is border / pixelsPerUnit.
    float pixelsPerUnit = 1.0f;
};

} // namespace engine
