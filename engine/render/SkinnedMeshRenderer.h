#pragma once
#include "engine/core/Bounds.h"
#include "engine/core/Ref.h"
#include "engine/render/Renderer.h"

#include <memory>

namespace engine {

class Animator;
class Mesh;

/// Draws a skinned figure: its mesh deformed on the GPU by the bone palette of the Animator on this
/// object or an ancestor (the bind pose without one). Without a mesh set, it takes the engine's
/// standard humanoid figure (HumanoidFigure), built once per world. Its bounds are the mesh's
/// bind-pose box placed in the world, so their height is the figure's height at the object's scale.
class SkinnedMeshRenderer : public Renderer {
  public:
    /// The key under which the standard figure is shared in the asset registry (no file has it).
    static constexpr const char* k_StandardFigureKey = "engine:HumanoidFigure";

    SkinnedMeshRenderer();
    ~SkinnedMeshRenderer() override;
    BR_COMPONENT(SkinnedMeshRenderer)
    void Fields(FieldVisitor& v) override;
    void Awake() override;

    /// The mesh drawn; the standard figure when none was given (taken on first need, so that a
    /// component waking before this one already reads the right height).
    const std::shared_ptr<Mesh>& sharedMesh() const;
    void SetSharedMesh(std::shared_ptr<Mesh> mesh);

    /// The box in mesh space that bounds() places in the world: the mesh's own box unless one was set.
    Bounds localBounds() const;
    void SetLocalBounds(const Bounds& b) {
        m_LocalBounds = b;
        m_HasLocalBounds = true;
    }

    Bounds bounds() const override;
    void Submit(RenderQueue& queue) override;

    /// The animator whose palette is used (found on first need), or null.
    Animator* animator();

  private:
    mutable std::shared_ptr<Mesh> m_SharedMesh;
    /// Set once a mesh was chosen (by data or code), so that a deliberate null stays null.
    mutable bool m_MeshChosen = false;
    Bounds m_LocalBounds;
    bool m_HasLocalBounds = false;
    Ref<Animator> m_Animator;
};

} // namespace engine
