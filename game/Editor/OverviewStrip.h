#pragma once
#include "engine/core/Color.h"
#include "engine/core/Ref.h"
#include "engine/core/Vector2.h"

#include <optional>
#include <vector>

namespace engine {
class Camera;
class GameObject;
class Image;
class RectTransform;
class Transform;
} // namespace engine

namespace RizevOderer::Editor {

class LevelEditor;

/// A strip up the left of the free view showing the whole track: the slab from its run-up to its
/// run-out, the start and finish lines, a dot per placed object in its colour, and the stretch the
/// camera shows. A press or drag on it brings that part of the track into view.
class OverviewStrip {
  public:
    /// Canvas units on the 720-high reference; the strip stands just right of the panel.
    static constexpr float k_Width = 40.0f;
    static constexpr float k_Margin = 12.0f;

    void Build(engine::Transform& canvas, float left);
    void Refresh(const LevelEditor& editor);
    /// The track's z the screen point shows on the strip; nothing off the strip.
    std::optional<float> TrackZAt(engine::Vector2 screen) const;
    engine::GameObject* root() const { return m_Root.Get(); }

  private:
    /// Strip units (0 at the bottom, 1 at the top) of track z.
    float Share(float z) const;
    engine::Image* Dot(size_t index);

    engine::Ref<engine::GameObject> m_Root;
    engine::Ref<engine::RectTransform> m_Slab;
    engine::Ref<engine::RectTransform> m_Start;
    engine::Ref<engine::RectTransform> m_Finish;
    engine::Ref<engine::RectTransform> m_View;
    std::vector<engine::Ref<engine::Image>> m_Dots;
    /// The track's extent shown, from the run-up's start to the run-out's end, and its half width.
    float m_From = 0.0f, m_To = 1.0f, m_HalfWidth = 1.0f;
    /// What the dots show, to move them only when the level changes.
    struct Shown {
        float x, z;
        engine::Color colour;
        bool operator==(const Shown&) const = default;
    };
    std::vector<Shown> m_Shown;
};

} // namespace RizevOderer::Editor
