#pragma once
#include "engine/core/Bounds.h"
#include "engine/core/Component.h"

#include <memory>
#include <vector>

namespace engine {

class Material;
class RenderQueue;

/// Base of everything that draws in the world (meshes, skinned figures, particles, lines).
/// Disabled renderers (or renderers on inactive objects) are neither drawn nor submitted.
class Renderer : public Component {
  public:
    Renderer();
    ~Renderer() override;
    BR_COMPONENT(Renderer)
    /// The render system keeps the enabled renderers in a list of its own; overrides call these.
    void OnEnable() override;
    void OnDisable() override;

    /// The materials as shared with other renderers; one per sub-mesh.
    const std::vector<std::shared_ptr<Material>>& sharedMaterials() const { return m_Materials; }
    void SetSharedMaterials(std::vector<std::shared_ptr<Material>> materials);
    /// The first shared material, or null.
    std::shared_ptr<Material> sharedMaterial() const;
    /// Replaces the first material (adds one to an empty list; null clears the first slot).
    void SetSharedMaterial(std::shared_ptr<Material> material);

    /// The first material, made this renderer's own copy on first read, so that changing it never shows
    /// on other renderers. Null when there is no material.
    std::shared_ptr<Material> material();
    /// Sets the first material as this renderer's own (no copy is made on later reads).
    void SetMaterial(std::shared_ptr<Material> material);
    /// Every material, each made this renderer's own copy as by material().
    const std::vector<std::shared_ptr<Material>>& materials();

    /// Material for a sub-mesh: its own slot, else the last one (null when there are none).
    const Material* MaterialFor(int subMesh) const;

    /// World-space box around what this renderer draws.
    virtual Bounds bounds() const = 0;
    /// Adds this renderer's draw items to the frame's queue. Called only when it is drawn.
    virtual void Submit(RenderQueue& queue) = 0;

    bool castShadows = true;
    /// Draws in this frame: enabled and on an active object.
    bool isVisible() const { return isActiveAndEnabled(); }

    void Fields(FieldVisitor& v) override;

  private:
    /// Makes slot i this renderer's own copy unless it already is.
    void MakeOwn(size_t i);

    std::vector<std::shared_ptr<Material>> m_Materials;
    /// Slots that hold a material this renderer owns (copied or set by SetMaterial).
    std::vector<std::weak_ptr<Material>> m_Owned;
};

} // namespace engine
