#pragma once
#include "engine/core/Color.h"
#include "engine/core/Vector3.h"
#include "engine/render/Renderer.h"

#include <span>
#include <vector>

namespace engine {

/// A polyline drawn as a strip that always faces the camera. Only the first positionCount points draw.
class LineRenderer : public Renderer {
  public:
    BR_COMPONENT(LineRenderer)

    int positionCount() const { return static_cast<int>(m_Positions.size()); }
    /// Grows with points at the origin or drops points from the end; negative counts become 0.
    void SetPositionCount(int count);
    /// Out-of-range indices are ignored.
    void SetPosition(int index, Vector3 position);
    /// Zero for an index out of range.
    Vector3 GetPosition(int index) const;
    /// Copies the first min(positionCount, points.size()) points; the count stays as it is.
    void SetPositions(std::span<const Vector3> points);
    const std::vector<Vector3>& positions() const { return m_Positions; }

    /// Points are world positions when true, else in this object's local space.
    bool useWorldSpace = true;
    float startWidth = 0.1f;
    float endWidth = 0.1f;
    Color startColor = Color::White();
    Color endColor = Color::White();
    /// Length of one dash plus its gap in world units; 0 draws a solid line.
    float dashLength = 0.0f;
    /// Edges fade out across the width for a soft glow.
    bool softEdges = true;

    /// Around the drawn points, grown by half the wider width.
    Bounds bounds() const override;
    void Submit(RenderQueue& queue) override;

    void Fields(FieldVisitor& v) override;

  private:
    Vector3 WorldPoint(int index) const;

    std::vector<Vector3> m_Positions;
    std::vector<Vector3> m_Scratch;
};

} // namespace engine
