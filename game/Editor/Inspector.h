#pragma once
#include "engine/core/Ref.h"
#include "engine/core/Vector2.h"

#include <array>
#include <vector>

namespace engine {
class GameObject;
class Image;
class InputField;
class Text;
class Transform;
} // namespace engine

namespace RizevOderer::Editor {

class LevelEditor;

/// The card at the bottom right of the free view that shows the selection as numbers: position,
/// rotation and scale per axis (fields a designer types into; each edit one undo step), a row of
/// colours to pick from, and the value of the object's own template where it has one (a gate's
/// amount). Shown while something is selected.
class Inspector {
  public:
    static constexpr float k_Width = 440.0f;
    static constexpr float k_Height = 204.0f;

    /// Makes the card under `canvas` (a screen canvas on the 1280 x 720 reference), wired to `editor`.
    void Build(engine::Transform& canvas, LevelEditor& editor);
    void Refresh(const LevelEditor& editor);
    engine::GameObject* root() const { return m_Root.Get(); }
    /// Whether the screen point lies on the card while it shows.
    bool Contains(engine::Vector2 screen) const;

  private:
    engine::Ref<engine::GameObject> m_Root;
    engine::Ref<engine::Text> m_Title;
    engine::Ref<engine::Text> m_Value;
    /// Position, rotation, scale; x, y, z each.
    std::array<std::array<engine::Ref<engine::InputField>, 3>, 3> m_Fields;
    std::vector<engine::Ref<engine::Image>> m_Swatches;
};

} // namespace RizevOderer::Editor
