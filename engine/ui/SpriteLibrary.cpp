/*
 * Finds sprites by name, building a procedural one on first request and keeping it, so later
 * callers share the same object.
 */
#include "engine/ui/SpriteLibrary.h"

#include "engine/ui/ProceduralSprites.h"
#include "engine/ui/Sprite.h"

namespace engine {

SpriteLibrary& SpriteLibrary::Instance() {
    static SpriteLibrary s_Library;
    return s_Library;
}

std::shared_ptr<Sprite> SpriteLibrary::Get(const std::string& name) {
    auto it = m_Sprites.find(name);
    if (it != m_Sprites.end()) return it->second;
    std::shared_ptr<Sprite> made = ProceduralSprites::Make(name);
    // A failed build is not remembered; the next request tries again.
    if (made) {
        made->SetName(name);
        m_Sprites[name] = made;
    }
    return made;
}

// Get looks in the map first, so an entry here hides a procedural sprite of that name, even when
// the entry is null.
void SpriteLibrary::Add(const std::string& name, std::shared_ptr<Sprite> sprite) {
    if (sprite) sprite->SetName(name);
    m_Sprites[name] = std::move(sprite);
}

std::vector<std::string> SpriteLibrary::BuiltInNames() { return ProceduralSprites::Names(); }

} // namespace engine
