#pragma once
#include <map>
#include <memory>
#include <string>
#include <vector>

namespace engine {

class Sprite;

/// Sprites by name: the procedural ones (made on first use) and any added by code. Scene data names
/// an image's sprite this way.
class SpriteLibrary {
  public:
    static SpriteLibrary& Instance();

    /// The sprite with this name, or null when there is none.
    std::shared_ptr<Sprite> Get(const std::string& name);
    /// Adds or replaces a sprite under a name (the sprite takes that name).
    void Add(const std::string& name, std::shared_ptr<Sprite> sprite);
    /// Names of the built-in procedural sprites.
    static std::vector<std::string> BuiltInNames();

  private:
    std::map<std::string, std::shared_ptr<Sprite>> m_Sprites;
};

} // namespace engine
