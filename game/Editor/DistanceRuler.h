#pragma once
#include "engine/core/Ref.h"

#include <vector>

namespace engine {
class Text;
class Transform;
} // namespace engine

namespace RizevOderer::Editor {

class LevelEditor;

/// Distances from the start line written beside the track's left edge, where the camera shows them:
/// every 5 units close up, every 10, 25 or 50 farther out, so that the marks never crowd.
class DistanceRuler {
  public:
    /// Marks shown at once.
    static constexpr int k_Marks = 24;

    void Build(engine::Transform& canvas);
    void Refresh(const LevelEditor& editor);
    /// The step between marks for a camera `distance` units from the track.
    static float Step(float distance);
    /// The texts shown now, nearest first (for tests and the summary's labels).
    std::vector<const engine::Text*> shown() const;

  private:
    std::vector<engine::Ref<engine::Text>> m_Marks;
};

} // namespace RizevOderer::Editor
