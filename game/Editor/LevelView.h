#pragma once
#include "engine/core/Bounds.h"
#include "engine/core/Color.h"
#include "engine/core/Ref.h"
#include "engine/core/Vector2.h"
#include "engine/core/Vector3.h"
#include "game/Editor/LevelState.h"

#include <memory>
#include <optional>
#include <vector>

namespace engine {
class Camera;
class GameObject;
class LineRenderer;
class Template;
} // namespace engine
namespace RizevOderer::Runner {
class Spawnable;
}

namespace RizevOderer::Editor {

/// The edited level as scene objects, in editing mode: the level manager with a copy of every placed
/// object, the terrain and the markers. Level building makes no copies while a level is edited, so
/// the view places each entry itself, through the level builder's PlaceEntry as the race does. Every copy shares one
/// live definition with the level manager, so the spawnables snap to its grid as soon as it changes.
class LevelView {
  public:
    LevelView() = default;
    LevelView(const LevelView&) = delete;
    LevelView& operator=(const LevelView&) = delete;
    ~LevelView();

    /// Builds everything anew for `state`.
    void Build(const LevelState& state);
    /// Brings the objects in line with `state`, touching only what changed.
    void Sync(const LevelState& state);
    /// Removes every object the view made.
    void Clear();

    /// Entry `index` has a scale the race cannot use (a 0 or a non-finite component): the race skips
    /// it, the view shows it unscaled so that the designer can select it and fix the scale.
    bool Flagged(int index) const;
    /// The copy of entry `index`; null when out of range or gone.
    engine::GameObject* Copy(int index) const;
    Runner::Spawnable* SpawnableOf(int index) const;
    int copyCount() const { return static_cast<int>(m_Copies.size()); }
    /// Puts entry `index`'s copy at `position` (before snapping) without changing the state; its
    /// spawnable snaps it in its next update.
    void MoveCopy(int index, engine::Vector3 position);
    /// The box around everything entry `index`'s copy draws; nothing without one.
    std::optional<engine::Bounds> BoundsOf(int index) const;
    /// The copy the ray through screen point `screen` meets first (the one on top); of copies met at
    /// the same distance (stacked on one spot), the newest; -1 for none.
    int Pick(const engine::Camera& camera, engine::Vector2 screen) const;
    /// The copies whose middle shows inside the screen rectangle between corners `a` and `b`, in order.
    std::vector<int> InBox(const engine::Camera& camera, engine::Vector2 a, engine::Vector2 b) const;
    /// Where the ray through `screen` meets the ground (y = 0); nothing when it points away from it.
    static std::optional<engine::Vector3> GroundPoint(const engine::Camera& camera, engine::Vector2 screen);
    /// Outlines the entries `indices` (the primary brighter); call after the copies have snapped.
    void ShowSelection(const std::vector<int>& indices, int primary);
    void ShowSelection(int index) { ShowSelection(std::vector<int>{index}, index); }

    /// The colour a copy of the template has of its own (its first renderer's material).
    static engine::Color TemplateColor(const engine::Template& prefab);

    const std::shared_ptr<Runner::LevelDefinition>& liveDefinition() const { return m_Live; }
    engine::GameObject* terrain() const { return m_Terrain.Get(); }
    engine::GameObject* markers() const { return m_Markers.Get(); }
    engine::GameObject* grid() const { return m_Grid.Get(); }
    /// The most lines the grid draws each way; a finer grid draws every n-th line.
    static constexpr int k_MaxGridLines = 400;

  private:
    engine::GameObject* Spawn(const Runner::LevelDefinition::SpawnableObject& entry);
    /// Sets the copy's rotation, scale and colour where they differ from `shown`, then its position.
    void Apply(int index, const Runner::LevelDefinition::SpawnableObject& entry, bool fresh);
    void RebuildGround();
    /// Faint lines on the track at every grid step (every few steps on a fine grid), hidden while
    /// snapping is off.
    void RebuildGrid();
    void UpdateLive(const LevelState& state);
    /// A ring on the ground around `box`, a little wider than it.
    static void OutlineBox(engine::LineRenderer& line, const engine::Bounds& box);

    std::shared_ptr<Runner::LevelDefinition> m_Live;
    LevelState m_Shown;
    engine::Ref<engine::GameObject> m_Level;
    engine::Ref<engine::GameObject> m_Terrain;
    engine::Ref<engine::GameObject> m_Markers;
    /// One ring per selected object, made as the selection grows.
    std::vector<engine::Ref<engine::GameObject>> m_Outlines;
    engine::Ref<engine::GameObject> m_Grid;
    std::vector<engine::Ref<engine::GameObject>> m_Copies;
};

} // namespace RizevOderer::Editor
