#pragma once
#include <memory>
#include <string>
#include <vector>

namespace engine {

class Sprite;

/// Draws the UI's built-in sprites (panels, shapes, icon glyphs) as white shapes with smooth edges into
/// the shared UI atlas; images tint them with their colour.
class ProceduralSprites {
  public:
    /// A new sprite for a built-in name, or null when the name is not one of them.
    static std::shared_ptr<Sprite> Make(const std::string& name);
    static const std::vector<std::string>& Names();
};

} // namespace engine
