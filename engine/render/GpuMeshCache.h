#pragma once
#include <GLES3/gl3.h>

#include <cstdint>
#include <memory>
#include <unordered_map>
#include <vector>

namespace engine {

class Mesh;
class Object;
namespace detail {
struct Anchor;
}

/// A mesh's GPU copy: one interleaved vertex buffer, one index buffer holding every sub-mesh.
struct GpuMesh {
    GLuint vao = 0;
    GLuint vbo = 0;
    GLuint ibo = 0;
    uint64_t version = 0;
    bool hasBones = false;
    struct Range {
        uint32_t first = 0;
        uint32_t count = 0;
    };
    std::vector<Range> subMeshes;
    /// Keeps track of whether the mesh still exists.
    std::shared_ptr<detail::Anchor> anchor;
    long long lastUsed = 0;
};

/// Uploads meshes on first use and again after they change; frees the copies of meshes that are gone.
class GpuMeshCache {
  public:
    GpuMeshCache() = default;
    ~GpuMeshCache();
    GpuMeshCache(const GpuMeshCache&) = delete;
    GpuMeshCache& operator=(const GpuMeshCache&) = delete;

    /// The up-to-date GPU copy; null for a mesh with no vertices.
    const GpuMesh* Get(const Mesh& mesh, long long frame);
    /// Frees copies of destroyed meshes and of meshes unused for many frames.
    void Collect(long long frame);
    void Clear();
    size_t size() const { return m_Meshes.size(); }

    /// Points the per-instance attributes (5..11) of the bound VAO at `offset` in the bound instance buffer.
    static void BindInstanceAttributes(size_t offset);

  private:
    static void Upload(const Mesh& mesh, GpuMesh& g);
    static void Free(GpuMesh& g);

    std::unordered_map<int, GpuMesh> m_Meshes;
};

} // namespace engine
