/*
 * Turns the mesh items of a RenderQueue into batches for instanced drawing, with opaque and
 * transparent items handled in two passes. Both passes sort item indices in m_Order and append to
 * one shared instance array, where a batch finds its instances through firstInstance and
 * instanceCount. Opaque instances come first and transparent ones follow, so the whole array can
 * be uploaded once and used for both lists.
 */
#include "engine/render/DrawBatcher.h"

#include "engine/render/Material.h"
#include "engine/render/RenderQueue.h"

#include <algorithm>
#include <tuple>

namespace engine {

namespace {

// Colour and emission are left out because they travel per instance; whatever else a draw call
// fixes for its whole batch has to be in this key, or items would be drawn with the first item's
// settings.
auto Key(const MeshDraw& d) {
    const Material& m = *d.material;
    return std::make_tuple(d.mesh, d.subMesh, m.mainTexture.get(), static_cast<int>(m.shading), m.doubleSided,
                           d.boneCount > 0, d.castShadows, m.textureScale.x, m.textureScale.y, m.textureOffset.x,
                           m.textureOffset.y);
}

InstanceData MakeInstance(const MeshDraw& d) {
    InstanceData i;
    i.world = d.world;
    const Color& c = d.material->color;
    const Color& e = d.material->emission;
    i.color = {c.r, c.g, c.b, c.a};
    i.emission = {e.r, e.g, e.b, 0.0f};
    i.boneOffset = d.boneOffset;
    return i;
}

MeshBatch StartBatch(const MeshDraw& d, uint32_t first) {
    return {d.mesh, d.subMesh, d.material, d.boneCount > 0, d.castShadows && !d.material->transparent, first, 0};
}

} // namespace

void DrawBatcher::Build(const RenderQueue& queue, Vector3 cam) {
    m_Opaque.clear();
    m_Transparent.clear();
    m_Instances.clear();
    m_Order.clear();
    const auto& items = queue.meshes();
    m_Instances.reserve(items.size());

    for (uint32_t i = 0; i < items.size(); ++i)
        if (items[i].mesh && items[i].material && !items[i].material->transparent) m_Order.push_back(i);
    // Equal keys end up side by side, and the index breaks ties so the result is the same on each
    // run over the same items.
    std::sort(m_Order.begin(), m_Order.end(), [&](uint32_t a, uint32_t b) {
        auto ka = Key(items[a]), kb = Key(items[b]);
        return ka < kb || (ka == kb && a < b);
    });
    for (size_t k = 0; k < m_Order.size(); ++k) {
        const MeshDraw& d = items[m_Order[k]];
        // A changed key starts a new batch at the current end of the instances. Keys A, A, B give
        // batches (first 0, count 2) and (first 2, count 1).
        if (k == 0 || Key(d) != Key(items[m_Order[k - 1]]))
            m_Opaque.push_back(StartBatch(d, static_cast<uint32_t>(m_Instances.size())));
        m_Instances.push_back(MakeInstance(d));
        ++m_Opaque.back().instanceCount;
    }

    // Transparent things are blended in order, farthest first, one at a time.
    m_Order.clear();
    // Indexed by item, not by position in m_Order, so the values stay valid while the indices are
    // sorted.
    m_Distance.assign(items.size(), 0.0f);
    for (uint32_t i = 0; i < items.size(); ++i) {
        const MeshDraw& d = items[i];
        if (!d.mesh || !d.material || !d.material->transparent) continue;
        glm::vec4 p = d.world[3];
        Vector3 delta{p.x - cam.x, p.y - cam.y, p.z - cam.z};
        // Squared distance sorts the same as distance and saves the root.
        m_Distance[i] = delta.SqrMagnitude();
        m_Order.push_back(i);
    }
    std::stable_sort(m_Order.begin(), m_Order.end(),
                     [&](uint32_t a, uint32_t b) { return m_Distance[a] > m_Distance[b]; });
    for (uint32_t idx : m_Order) {
        const MeshDraw& d = items[idx];
        m_Transparent.push_back(StartBatch(d, static_cast<uint32_t>(m_Instances.size())));
        m_Transparent.back().instanceCount = 1;
        m_Instances.push_back(MakeInstance(d));
    }
}

} // namespace engine
