#pragma once
#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/Ref.h"
#include "engine/core/Routine.h"
#include "engine/core/Vector3.h"

#include <memory>
#include <vector>

namespace engine {
class Camera;
class Template;
} // namespace engine

/// The menu backdrop's runners: every `intervalo` seconds a wave of 1 to `maxEnemies` opponents
/// starts at the generator, each with a random colour; runners that have run out of view go.
class MenuEnemyGenerator : public engine::Component {
  public:
    BR_COMPONENT(MenuEnemyGenerator)
    void Fields(engine::FieldVisitor& v) override;
    void Start() override;
    void Update() override;

    float intervalo = 3.0f;
    int maxEnemies = 3;
    std::vector<std::shared_ptr<engine::Template>> enemies;
    /// A runner this far from the generator goes even if it was never seen (no camera, or it
    /// started out of view).
    float despawnDistance = 150.0f;

    /// Half the width of the strip the runners start on, in world units.
    static constexpr float k_HalfWidth = 4.0f;

    /// Runners made here that are still in the scene.
    size_t runnerCount() const { return m_Runners.size(); }

  private:
    struct Runner {
        engine::Ref<engine::GameObject> object;
        /// It has been in the main camera's view; leaving it then removes it.
        bool seen = false;
    };
    engine::Routine Waves();
    void SpawnWave();
    /// Whether the point is inside the camera's view (false without a camera).
    static bool InView(const engine::Camera* camera, engine::Vector3 point);

    std::vector<Runner> m_Runners;
};
