#pragma once
#include "engine/core/Component.h"
#include "engine/core/Ref.h"

#include <memory>
#include <vector>

namespace RizevOderer::Runner {

class LevelDefinition;
class Spawnable;

/// Holds a built level: every placed object hangs below this component's object and is reset through
/// it for a replay. One live instance at a time; also runs while a level is edited.
class LevelManager : public engine::Component {
  public:
    BR_COMPONENT(LevelManager)
    bool RunsInEditMode() const override { return true; }
    void Awake() override { SetupInstance(); }
    void OnEnable() override { SetupInstance(); }

    /// The live level manager; one whose object is being destroyed counts as gone, so that a level
    /// rebuilt within one frame does not attach to the dying one.
    static LevelManager* Instance();

    const std::shared_ptr<RizevOderer::Runner::LevelDefinition>& LevelDefinition() const { return m_LevelDefinition; }
    /// Also limits the player's runner to the level's width.
    void SetLevelDefinition(std::shared_ptr<RizevOderer::Runner::LevelDefinition> levelDefinition);

    void AddSpawnable(Spawnable* spawnable);
    /// Resets every placed object that still exists, in the order they were added.
    void ResetSpawnables();
    /// The placed objects that still exist.
    std::vector<Spawnable*> ActiveSpawnables() const;

  private:
    void SetupInstance();

    static engine::Ref<LevelManager> s_Instance;
    std::shared_ptr<RizevOderer::Runner::LevelDefinition> m_LevelDefinition;
    std::vector<engine::Ref<Spawnable>> m_ActiveSpawnables;
};

} // namespace RizevOderer::Runner
