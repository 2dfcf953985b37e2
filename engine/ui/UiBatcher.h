#pragma once
#include "engine/core/Color.h"
#include "engine/core/Vector2.h"
#include "engine/core/Vector3.h"
#include "engine/ui/UiSdf.h"
#include "engine/ui/UiVertex.h"

#include <glm/mat4x4.hpp>

#include <memory>
#include <vector>

namespace engine {

class Texture;

/// Collects the UI's triangles for one frame, in draw order, and groups them into as few draw
/// batches as the order allows: a batch ends only where the texture or the view changes.
class UiBatcher {
  public:
    /// How a run of triangles is drawn: which texture and which view-projection.
    struct Batch {
        std::shared_ptr<Texture> texture;
        int view = 0;
        int firstVertex = 0;
        int vertexCount = 0;
    };
    using Sdf = UiSdf;

    void Clear();
    /// Starts a group of geometry drawn with this view-projection (world or pixels to clip space);
    /// `inWorld` for world-space canvases, which draw behind every screen canvas's panels.
    void BeginView(const glm::mat4& viewProjection, bool inWorld = false);
    /// Local-to-world matrix applied to the positions that follow.
    void SetMatrix(const glm::mat4& localToWorld) { m_Matrix = localToWorld; }
    /// A quad from corners in order lower-left, upper-left, upper-right, lower-right (local units).
    void AddQuad(const std::shared_ptr<Texture>& texture, const Vector2 pos[4], const Vector2 uv[4], Color color,
                 Sdf sdf = {});
    void AddTriangle(const std::shared_ptr<Texture>& texture, const Vector2 pos[3], const Vector2 uv[3], Color color,
                     Sdf sdf = {});

    const std::vector<UiVertex>& vertices() const { return m_Vertices; }
    const std::vector<Batch>& batches() const { return m_Batches; }
    const std::vector<glm::mat4>& views() const { return m_Views; }
    bool viewInWorld(int view) const { return m_ViewInWorld[static_cast<size_t>(view)]; }

  private:
    void Push(const std::shared_ptr<Texture>& texture, Vector2 p, Vector2 uv, Color c, Sdf sdf);
    void Open(const std::shared_ptr<Texture>& texture);

    std::vector<UiVertex> m_Vertices;
    std::vector<Batch> m_Batches;
    std::vector<glm::mat4> m_Views;
    std::vector<bool> m_ViewInWorld;
    glm::mat4 m_Matrix{1.0f};
};

} // namespace engine
