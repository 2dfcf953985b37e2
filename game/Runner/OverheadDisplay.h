#pragma once
#include "engine/core/Ref.h"

#include <cstdint>
#include <vector>

namespace engine {
class GameObject;
class Image;
class Text;
} // namespace engine

namespace RizevOderer::Runner {

/// An opponent's overhead display as the standings pass uses it: its place label (the first active
/// text under the opponent) and the active images under it. The look-ups are kept and made again only
/// when the opponent's subtree changed, since a pass visits every opponent ten times a second.
class OverheadDisplay {
  public:
    /// Brings the kept look-ups in line with `runner`'s subtree.
    void Refresh(const engine::GameObject& runner);
    engine::Text* label() const { return m_Label.Get(); }
    const std::vector<engine::Ref<engine::Image>>& images() const { return m_Images; }

  private:
    engine::Ref<engine::Text> m_Label;
    std::vector<engine::Ref<engine::Image>> m_Images;
    /// The runner's structure stamp and activity when the look-ups were made; 0: never made.
    uint64_t m_Stamp = 0;
    bool m_Active = false;
};

} // namespace RizevOderer::Runner
