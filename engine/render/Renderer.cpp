/*
 * Keeps a renderer's material slots and its place in the render system's list. Slots start out
 * shared, and reading them through material() or materials() replaces a shared material with a
 * private copy. A parallel list of weak pointers records which slots are already private, so that
 * later reads return the same copy.
 */
#include "engine/render/Renderer.h"

#include "engine/core/World.h"
#include "engine/data/FieldVisitor.h"
#include "engine/render/Material.h"
#include "engine/render/RenderSystem.h"

#include <algorithm>

namespace engine {

Renderer::Renderer() = default;
Renderer::~Renderer() = default;

void Renderer::OnEnable() {
    if (World* w = World::Current())
        if (RenderSystem* rs = w->GetSystem<RenderSystem>()) rs->Track(*this);
}

void Renderer::OnDisable() {
    if (World* w = World::Current())
        if (RenderSystem* rs = w->GetSystem<RenderSystem>()) rs->Untrack(*this);
}

void Renderer::SetSharedMaterials(std::vector<std::shared_ptr<Material>> materials) {
    m_Materials = std::move(materials);
    // Empty marks make every new slot count as shared.
    m_Owned.assign(m_Materials.size(), {});
}

std::shared_ptr<Material> Renderer::sharedMaterial() const {
    return m_Materials.empty() ? nullptr : m_Materials.front();
}

void Renderer::SetSharedMaterial(std::shared_ptr<Material> material) {
    if (m_Materials.empty()) {
        if (!material) return;
        m_Materials.resize(1);
    }
    m_Owned.resize(m_Materials.size());
    m_Materials[0] = std::move(material);
    // Dropping the mark makes the next material() call copy the new material.
    m_Owned[0].reset();
}

void Renderer::MakeOwn(size_t i) {
    m_Owned.resize(m_Materials.size());
    auto& slot = m_Materials[i];
    // The mark counts only while it names the material now in the slot, so a slot replaced by
    // other means is copied again.
    if (!slot || m_Owned[i].lock() == slot) return;
    slot = slot->Copy();
    slot->SetName(slot->name() + " (Instance)");
    m_Owned[i] = slot;
}

std::shared_ptr<Material> Renderer::material() {
    if (m_Materials.empty()) return nullptr;
    MakeOwn(0);
    return m_Materials[0];
}

void Renderer::SetMaterial(std::shared_ptr<Material> material) {
    SetSharedMaterial(std::move(material));
    // The list is still empty if null was set on an empty list, so there may be no slot to mark.
    if (!m_Materials.empty()) m_Owned[0] = m_Materials[0];
}

const std::vector<std::shared_ptr<Material>>& Renderer::materials() {
    for (size_t i = 0; i < m_Materials.size(); ++i)
        MakeOwn(i);
    return m_Materials;
}

const Material* Renderer::MaterialFor(int subMesh) const {
    if (m_Materials.empty() || subMesh < 0) return nullptr;
    // With 2 materials, sub-mesh 5 uses index 1.
    size_t i = std::min(static_cast<size_t>(subMesh), m_Materials.size() - 1);
    return m_Materials[i].get();
}

void Renderer::Fields(FieldVisitor& v) {
    BR_PROPERTY(v, m_Materials);
    BR_FIELD(v, castShadows);
}

} // namespace engine
