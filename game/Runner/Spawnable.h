#pragma once
#include "engine/core/Color.h"
#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/core/Vector3.h"

#include <memory>
#include <vector>

namespace engine {
class MeshRenderer;
}

namespace RizevOderer::Runner {

class LevelDefinition;

/// Base of every object a level places (pick-ups, gates, obstacles, the finish line): its base colour,
/// recolouring and rescaling by the level builder, the reset for a replay, and, while a level is
/// edited, snapping to the level's grid.
class Spawnable : public engine::Component {
  public:
    BR_COMPONENT(Spawnable)
    void Fields(engine::FieldVisitor& v) override;
    bool RunsInEditMode() const override { return true; }
    void Awake() override;
    void OnEnable() override;
    void Update() override;

    /// Gives every mesh renderer its own copy of its material in this colour, so that other copies of
    /// the same template keep theirs.
    virtual void SetBaseColor(engine::Color baseColor);
    virtual void SetScale(engine::Vector3 scale);
    /// Back to how the level starts; the base does nothing.
    virtual void ResetSpawnable() {}
    /// Moves the object to the nearest grid point across and along the track (never in height), from
    /// where the designer put it.
    virtual void SnapToGrid();

    /// Ignores a missing definition.
    void SetLevelDefinition(std::shared_ptr<LevelDefinition> levelDefinition);
    /// The position last recorded before any snapping.
    engine::Vector3 SavedPosition() const { return m_Position; }
    engine::Color BaseColor() const { return m_BaseColor; }

    /// Takes part in grid snapping (scene data).
    bool m_SnapToGrid = true;

  protected:
    void CollectMeshRenderers();

    engine::Ref<engine::Transform> m_Transform;
    std::shared_ptr<LevelDefinition> m_LevelDefinition;
    engine::Vector3 m_Position;
    engine::Color m_BaseColor = engine::Color(0, 0, 0, 0);
    float m_PreviousGridSize = 0.0f;
    std::vector<engine::Ref<engine::MeshRenderer>> m_MeshRenderers;
};

} // namespace RizevOderer::Runner
