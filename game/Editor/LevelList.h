#pragma once
#include "engine/core/Ref.h"
#include "game/Editor/LevelStore.h"

#include <memory>
#include <string>
#include <vector>

namespace engine {
class GameObject;
class Text;
} // namespace engine

namespace RizevOderer::Editor {

class LevelEditor;

/// The card the panel's Open shows: the player's levels and the shipped ones, a button each; a press
/// opens that level in the editor. Escape or Cancel hides it.
class LevelList {
  public:
    /// Rows shown at once (two columns); a longer list says how many are left out.
    static constexpr int k_Rows = 24;

    void Build(LevelEditor& editor);
    void Show(const std::vector<LevelStore::Listed>& levels, const std::string& current);
    void Hide();
    bool shown() const;
    engine::GameObject* root() const { return m_Root.Get(); }

  private:
    engine::Ref<engine::GameObject> m_Root;
    engine::Ref<engine::Text> m_Title;
    std::vector<engine::Ref<engine::Text>> m_Rows;
    /// The level each row opens; shared with the rows' buttons.
    std::shared_ptr<std::vector<std::string>> m_Names = std::make_shared<std::vector<std::string>>();
};

} // namespace RizevOderer::Editor
