#pragma once
#include "engine/core/Color.h"
#include "engine/core/Object.h"
#include "engine/core/Vector2.h"

#include <memory>
#include <string>

namespace engine {

class FieldVisitor;
class Texture;

/// How a material is shaded.
enum class Shading {
    /// Sun, ambient, shadows and fog; flat faces (per-face normal).
    Lit,
    /// Colour (times texture) only; fog still applies.
    Unlit,
    /// Animated waves with a bright sun highlight (the ocean around the track).
    Water,
};

/// Surface look shared by renderers: a colour, an optional texture and a few switches.
/// Held by shared ownership; Renderer::material() hands out per-renderer copies.
class Material : public Object {
  public:
    Material() = default;
    explicit Material(Color c, Shading s = Shading::Lit) : color(c), shading(s) {}

    Color color = Color::White();
    /// Optional; multiplied with the colour.
    std::shared_ptr<Texture> mainTexture;
    /// Texture coordinates are multiplied by this (tiling) and then offset.
    Vector2 textureScale{1.0f, 1.0f};
    Vector2 textureOffset{0.0f, 0.0f};
    Shading shading = Shading::Lit;
    /// Blended over what is behind it (colour alpha), drawn after opaque things, back to front.
    bool transparent = false;
    /// Added after lighting; bright parts feed the bloom glow.
    Color emission = Color::Black();
    /// Draws back faces too (thin panels, leaves).
    bool doubleSided = false;

    bool unlit() const { return shading == Shading::Unlit; }
    bool water() const { return shading == Shading::Water; }

    /// A new, independent material with the same settings (the texture is shared, not copied).
    std::shared_ptr<Material> Copy() const;
    /// Copies every setting from another material, keeping this one's name.
    void CopyPropertiesFrom(const Material& other);

    void Fields(FieldVisitor& v);
};

} // namespace engine
