/*
 * Keeps one GPU copy per mesh, keyed by instance ID, and rebuilds it when the mesh's version
 * changes. Get creates the entry and its GL objects, then Upload packs the vertices and records an
 * index range per sub-mesh. Upload enables the per-instance attributes, but their pointers come
 * from BindInstanceAttributes, so that call must come before a draw. Collect drops stale entries.
 * GL objects are created and deleted here, so the context must be current, even in the destructor.
 */
#include "engine/render/GpuMeshCache.h"

#include "engine/core/Log.h"
#include "engine/render/DrawBatcher.h"
#include "engine/render/Mesh.h"

#include <cstddef>
#include <cstring>

namespace engine {

namespace {
constexpr long long k_UnusedFrames = 600;

// Interleaved layout that the attribute pointers in Upload describe: 12 + 12 + 8 + 4 + 16 = 52
// bytes a vertex, without padding. Changing a field's type or length means changing its attribute
// call too.
struct Vertex {
    float position[3];
    float normal[3];
    float uv[2];
    uint8_t bones[4];
    float weights[4];
};
} // namespace

GpuMeshCache::~GpuMeshCache() { Clear(); }

void GpuMeshCache::Clear() {
    for (auto& [id, g] : m_Meshes)
        Free(g);
    m_Meshes.clear();
}

void GpuMeshCache::Free(GpuMesh& g) {
    if (g.vao) glDeleteVertexArrays(1, &g.vao);
    if (g.vbo) glDeleteBuffers(1, &g.vbo);
    if (g.ibo) glDeleteBuffers(1, &g.ibo);
    g.vao = g.vbo = g.ibo = 0;
}

// The result points into the map and holds until Collect or Clear removes the entry. An upload
// leaves no VAO bound, so bind the returned one after this call.
const GpuMesh* GpuMeshCache::Get(const Mesh& mesh, long long frame) {
    if (mesh.vertices.empty()) return nullptr;
    GpuMesh& g = m_Meshes[mesh.GetInstanceID()];
    g.lastUsed = frame;
    // A new entry has version 0, which a mesh might also report, so the VAO is checked as well.
    if (g.vao && g.version == mesh.version()) return &g;
    if (!g.vao) {
        glGenVertexArrays(1, &g.vao);
        glGenBuffers(1, &g.vbo);
        glGenBuffers(1, &g.ibo);
    }
    g.anchor = mesh.anchor();
    Upload(mesh, g);
    g.version = mesh.version();
    return &g;
}

void GpuMeshCache::Upload(const Mesh& mesh, GpuMesh& g) {
    size_t n = mesh.vertices.size();
    // Optional arrays count only when their length fits the vertex count; otherwise zeros are
    // uploaded in their place.
    bool hasNormals = mesh.normals.size() == n;
    bool hasUv = mesh.uv.size() == n;
    g.hasBones = mesh.boneIndices.size() == n * 4 && mesh.boneWeights.size() == n * 4;
    std::vector<Vertex> verts(n);
    for (size_t i = 0; i < n; ++i) {
        Vertex& v = verts[i];
        v.position[0] = mesh.vertices[i].x;
        v.position[1] = mesh.vertices[i].y;
        v.position[2] = mesh.vertices[i].z;
        Vector3 nn = hasNormals ? mesh.normals[i] : Vector3::Zero();
        v.normal[0] = nn.x;
        v.normal[1] = nn.y;
        v.normal[2] = nn.z;
        v.uv[0] = hasUv ? mesh.uv[i].x : 0.0f;
        v.uv[1] = hasUv ? mesh.uv[i].y : 0.0f;
        for (int k = 0; k < 4; ++k) {
            v.bones[k] = g.hasBones ? mesh.boneIndices[i * 4 + static_cast<size_t>(k)] : 0;
            v.weights[k] = g.hasBones ? mesh.boneWeights[i * 4 + static_cast<size_t>(k)] : 0.0f;
        }
    }
    // Indices that point past the vertices would read outside the buffer on some drivers: drop those
    // triangles and say which mesh had them.
    std::vector<uint32_t> indices;
    g.subMeshes.clear();
    size_t dropped = 0;
    for (int s = 0; s < mesh.subMeshCount(); ++s) {
        const auto& tris = mesh.GetTriangles(s);
        // Ranges are in indices, not bytes: sub-meshes of 2 and 1 triangles give {0, 6} and {6,
        // 3}. With one triangle of the first dropped they become {0, 3} and {3, 3}.
        GpuMesh::Range r{static_cast<uint32_t>(indices.size()), 0};
        for (size_t t = 0; t + 2 < tris.size(); t += 3) {
            if (tris[t] >= n || tris[t + 1] >= n || tris[t + 2] >= n) {
                ++dropped;
                continue;
            }
            indices.insert(indices.end(), {tris[t], tris[t + 1], tris[t + 2]});
        }
        r.count = static_cast<uint32_t>(indices.size()) - r.first;
        // Pushed even when empty, so positions in this list match the mesh's sub-mesh numbers.
        g.subMeshes.push_back(r);
    }
    if (dropped)
        Log::Error("Mesh '" + mesh.name() + "': " + std::to_string(dropped) +
                   " triangle(s) name vertices past the end and are not drawn");

    // Bound first because the VAO records the index buffer binding and the attribute pointers set
    // below.
    glBindVertexArray(g.vao);
    glBindBuffer(GL_ARRAY_BUFFER, g.vbo);
    glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(verts.size() * sizeof(Vertex)), verts.data(), GL_STATIC_DRAW);
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, g.ibo);
    glBufferData(GL_ELEMENT_ARRAY_BUFFER, static_cast<GLsizeiptr>(indices.size() * sizeof(uint32_t)), indices.data(),
                 GL_STATIC_DRAW);
    auto stride = static_cast<GLsizei>(sizeof(Vertex));
    glEnableVertexAttribArray(0);
    glVertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<void*>(offsetof(Vertex, position)));
    glEnableVertexAttribArray(1);
    glVertexAttribPointer(1, 3, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<void*>(offsetof(Vertex, normal)));
    glEnableVertexAttribArray(2);
    glVertexAttribPointer(2, 2, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<void*>(offsetof(Vertex, uv)));
    glEnableVertexAttribArray(3);
    glVertexAttribIPointer(3, 4, GL_UNSIGNED_BYTE, stride, reinterpret_cast<void*>(offsetof(Vertex, bones)));
    glEnableVertexAttribArray(4);
    glVertexAttribPointer(4, 4, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<void*>(offsetof(Vertex, weights)));
    for (GLuint a = 5; a <= 11; ++a) {
        glEnableVertexAttribArray(a);
        glVertexAttribDivisor(a, 1);
    }
    glBindVertexArray(0);
}

// OpenGL ES 3.0 draws take no base instance, so a batch's start is given as a byte offset instead.
// The matrix fills four attributes, one per column: column 2 starts 32 bytes into world.
void GpuMeshCache::BindInstanceAttributes(size_t offset) {
    auto stride = static_cast<GLsizei>(sizeof(InstanceData));
    for (GLuint c = 0; c < 4; ++c)
        glVertexAttribPointer(5 + c, 4, GL_FLOAT, GL_FALSE, stride,
                              reinterpret_cast<void*>(offset + offsetof(InstanceData, world) + c * sizeof(glm::vec4)));
    glVertexAttribPointer(9, 4, GL_FLOAT, GL_FALSE, stride,
                          reinterpret_cast<void*>(offset + offsetof(InstanceData, color)));
    glVertexAttribPointer(10, 4, GL_FLOAT, GL_FALSE, stride,
                          reinterpret_cast<void*>(offset + offsetof(InstanceData, emission)));
    glVertexAttribIPointer(11, 1, GL_UNSIGNED_INT, stride,
                           reinterpret_cast<void*>(offset + offsetof(InstanceData, boneOffset)));
}

void GpuMeshCache::Collect(long long frame) {
    for (auto it = m_Meshes.begin(); it != m_Meshes.end();) {
        GpuMesh& g = it->second;
        // An entry last used at frame 100 survives frame 700 and goes at frame 701.
        bool gone = !g.anchor || !g.anchor->target || frame - g.lastUsed > k_UnusedFrames;
        if (gone) {
            Free(g);
            it = m_Meshes.erase(it);
        } else {
            ++it;
        }
    }
}

} // namespace engine
