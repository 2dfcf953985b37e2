#include "game/Runner/Spawnable.h"

#include "engine/core/Application.h"
#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/data/FieldVisitor.h"
#include "engine/render/Material.h"
#include "engine/render/MeshRenderer.h"
#include "game/Runner/LevelDefinition.h"
#include "game/Runner/LevelManager.h"

#include <cmath>

namespace RizevOderer::Runner {

namespace {
/// The nearest whole number; an exact half goes to the even neighbour (2.5 -> 2, 3.5 -> 4, -2.5 -> -2),
/// whatever the floating-point rounding mode.
float NearestEven(float v) {
    float lower = std::floor(v);
    float diff = v - lower;
    if (diff < 0.5f) return lower;
    if (diff > 0.5f) return lower + 1.0f;
    return std::fmod(lower, 2.0f) == 0.0f ? lower : lower + 1.0f;
}
} // namespace

void Spawnable::Fields(engine::FieldVisitor& v) {
    BR_FIELD(v, m_SnapToGrid);
    BR_FIELD(v, m_MeshRenderers);
}

void Spawnable::CollectMeshRenderers() {
    m_MeshRenderers.clear();
    for (engine::MeshRenderer* r : GetComponentsInChildren<engine::MeshRenderer>())
        m_MeshRenderers.emplace_back(r);
}

void Spawnable::Awake() {
    m_Transform = &transform();
    if (m_MeshRenderers.empty()) CollectMeshRenderers();
    // A first renderer without a material leaves the default colour.
    if (!m_MeshRenderers.empty() && m_MeshRenderers.front())
        if (auto material = m_MeshRenderers.front()->sharedMaterial()) m_BaseColor = material->color;
    if (LevelManager* lm = LevelManager::Instance()) transform().SetParent(&lm->transform(), true);
}

void Spawnable::SetBaseColor(engine::Color baseColor) {
    m_BaseColor = baseColor;
    if (m_MeshRenderers.empty()) CollectMeshRenderers();
    for (const auto& ref : m_MeshRenderers) {
        engine::MeshRenderer* r = ref.Get();
        if (!r) continue;
        std::shared_ptr<engine::Material> shared = r->sharedMaterial();
        if (!shared) continue;
        std::shared_ptr<engine::Material> copy = shared->Copy();
        copy->color = m_BaseColor;
        r->SetSharedMaterial(std::move(copy));
    }
}

void Spawnable::SetScale(engine::Vector3 scale) { transform().SetLocalScale(scale); }

void Spawnable::OnEnable() {
    m_Transform = &transform();
    m_Position = transform().position();
    transform().hasChanged = false;
    if (engine::Application::isPlaying()) return;
    if (LevelManager* lm = LevelManager::Instance()) {
        SetLevelDefinition(lm->LevelDefinition());
        SnapToGrid();
    }
}

void Spawnable::Update() {
    if (engine::Application::isPlaying() || !m_LevelDefinition) return;
    engine::Transform& t = transform();
    if (t.hasChanged) {
        m_Position = t.position();
        t.hasChanged = false;
        if (m_LevelDefinition->SnapToGrid) SnapToGrid();
        // Lets a kind compensate for a new scale (the gate's label). Setting the scale it already has
        // marks the transform changed; left set, the next frame would record the snapped spot as the
        // designer's and a later grid change would snap from there.
        SetScale(t.localScale());
        t.hasChanged = false;
    } else if (m_PreviousGridSize != m_LevelDefinition->GridSize) {
        SnapToGrid();
    }
}

void Spawnable::SnapToGrid() {
    // The level's own switch counts too: enabling an object or changing the grid must not snap a level
    // that has snapping off, and a grid of 0 or less cannot be divided by.
    if (!m_SnapToGrid || !m_LevelDefinition || !m_LevelDefinition->SnapsToGrid()) return;
    float g = m_LevelDefinition->GridSize;
    engine::Transform& t = transform();
    t.SetPosition(engine::Vector3(g * NearestEven(m_Position.x / g), m_Position.y, g * NearestEven(m_Position.z / g)));
    m_PreviousGridSize = g;
    t.hasChanged = false;
}

void Spawnable::SetLevelDefinition(std::shared_ptr<LevelDefinition> levelDefinition) {
    if (levelDefinition) m_LevelDefinition = std::move(levelDefinition);
}

} // namespace RizevOderer::Runner
