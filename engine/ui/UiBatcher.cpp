/*
 * Builds one flat vertex list and a list of batches, each a range in it. An add call first opens
 * or continues a batch for its texture and the newest view, then appends vertices already
 * transformed by the current matrix. BeginView and SetMatrix therefore affect only geometry added
 * after them.
 */
#include "engine/ui/UiBatcher.h"

#include "engine/core/Mathf.h"
#include "engine/render/Texture.h"

namespace engine {

namespace {
// Rounds to nearest: 0.5 becomes 127.5 + 0.5 = 128.
uint8_t Byte(float v) { return static_cast<uint8_t>(Mathf::Clamp01(v) * 255.0f + 0.5f); }
} // namespace

void UiBatcher::Clear() {
    m_Vertices.clear();
    m_Batches.clear();
    m_Views.clear();
    m_ViewInWorld.clear();
    m_Matrix = glm::mat4(1.0f);
}

void UiBatcher::BeginView(const glm::mat4& viewProjection, bool inWorld) {
    // The same view again (the next world label, the next screen canvas) continues the batch.
    if (!m_Views.empty() && m_Views.back() == viewProjection && m_ViewInWorld.back() == inWorld) return;
    m_Views.push_back(viewProjection);
    m_ViewInWorld.push_back(inWorld);
}

void UiBatcher::Open(const std::shared_ptr<Texture>& texture) {
    // Without a view the index below would be -1, so an identity view is added.
    if (m_Views.empty()) BeginView(glm::mat4(1.0f));
    int view = static_cast<int>(m_Views.size()) - 1;
    // Only the last batch may grow: its vertices must stay contiguous and in draw order.
    if (!m_Batches.empty() && m_Batches.back().texture == texture && m_Batches.back().view == view) return;
    m_Batches.push_back({texture, view, static_cast<int>(m_Vertices.size()), 0});
}

void UiBatcher::Push(const std::shared_ptr<Texture>&, Vector2 p, Vector2 uv, Color c, Sdf sdf) {
    glm::vec4 w = m_Matrix * glm::vec4(p.x, p.y, 0.0f, 1.0f);
    m_Vertices.push_back(
        {w.x, w.y, w.z, uv.x, uv.y, Byte(c.r), Byte(c.g), Byte(c.b), Byte(c.a), sdf.edge, sdf.softness});
    // Needs Open to have run first, as back() requires a batch.
    ++m_Batches.back().vertexCount;
}

void UiBatcher::AddTriangle(const std::shared_ptr<Texture>& texture, const Vector2 pos[3], const Vector2 uv[3],
                            Color color, Sdf sdf) {
    // Returning before Open keeps an invisible shape from splitting a batch.
    if (color.a <= 0.0f) return;
    Open(texture);
    for (int i = 0; i < 3; ++i)
        Push(texture, pos[i], uv[i], color, sdf);
}

void UiBatcher::AddQuad(const std::shared_ptr<Texture>& texture, const Vector2 pos[4], const Vector2 uv[4], Color color,
                        Sdf sdf) {
    if (color.a <= 0.0f) return;
    Open(texture);
    // Two triangles sharing the 0-2 diagonal, so six vertices per quad.
    static constexpr int k_Order[6] = {0, 1, 2, 0, 2, 3};
    for (int i : k_Order)
        Push(texture, pos[i], uv[i], color, sdf);
}

} // namespace engine
