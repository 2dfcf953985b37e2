#pragma once
#include "engine/core/Ref.h"
#include "engine/core/Routine.h"
#include "engine/physics/Rigidbody.h"
#include "engine/render/Renderer.h"

#include <vector>

/// The sinking phase shared by the fading routines: stops the pieces and lowers them out of sight.
class PieceSinker {
  public:
    /// Collects the renderer of each piece's own object, then removes each piece's first collider and
    /// its rigid body so the pieces stop moving.
    explicit PieceSinker(const std::vector<engine::Ref<engine::Rigidbody>>& pieces);
    /// Once per frame until the accumulated step reaches 1: every renderer's node moves down by
    /// step / (its world bounds height), step being frame time × fadeSpeed.
    engine::Routine Sink(float fadeSpeed);
    const std::vector<engine::Ref<engine::Renderer>>& renderers() const { return m_Renderers; }

  private:
    std::vector<engine::Ref<engine::Renderer>> m_Renderers;
};
