/*
 * Stores a polyline's points and passes them to the render queue in world space together with
 * their width, colour and dash style. Points stay in the space chosen by useWorldSpace until
 * WorldPoint converts them, for both bounds and drawing.
 */
#include "engine/render/LineRenderer.h"

#include "engine/core/Transform.h"
#include "engine/data/FieldVisitor.h"
#include "engine/render/RenderQueue.h"

#include <algorithm>

namespace engine {

void LineRenderer::SetPositionCount(int count) { m_Positions.resize(static_cast<size_t>(std::max(count, 0))); }

void LineRenderer::SetPosition(int index, Vector3 position) {
    if (index < 0 || index >= positionCount()) return;
    m_Positions[static_cast<size_t>(index)] = position;
}

Vector3 LineRenderer::GetPosition(int index) const {
    if (index < 0 || index >= positionCount()) return Vector3::Zero();
    return m_Positions[static_cast<size_t>(index)];
}

void LineRenderer::SetPositions(std::span<const Vector3> points) {
    size_t n = std::min(points.size(), m_Positions.size());
    std::copy_n(points.begin(), n, m_Positions.begin());
}

// Does no range check, so callers must keep the index within positionCount.
Vector3 LineRenderer::WorldPoint(int index) const {
    Vector3 p = m_Positions[static_cast<size_t>(index)];
    return useWorldSpace ? p : transform().TransformPoint(p);
}

Bounds LineRenderer::bounds() const {
    // With no points, the result is a box of zero size at the origin or at the object.
    if (m_Positions.empty()) return Bounds(useWorldSpace ? Vector3::Zero() : transform().position(), Vector3::Zero());
    Bounds b(WorldPoint(0), Vector3::Zero());
    for (int i = 1; i < positionCount(); ++i)
        b.Encapsulate(WorldPoint(i));
    // Widths of 0.1 and 0.3 add 0.15 on every axis, because the camera-facing strip can widen in
    // any direction.
    float half = std::max(startWidth, endWidth) * 0.5f;
    b.extents += Vector3(half, half, half);
    return b;
}

void LineRenderer::Submit(RenderQueue& queue) {
    if (positionCount() < 2) return;
    // The scratch buffer is a member so its storage is reused from one submit to the next.
    m_Scratch.resize(m_Positions.size());
    for (int i = 0; i < positionCount(); ++i)
        m_Scratch[static_cast<size_t>(i)] = WorldPoint(i);
    LineStyle style{startWidth, endWidth, startColor, endColor, dashLength, softEdges};
    queue.AddLine(m_Scratch, style, MaterialFor(0));
}

void LineRenderer::Fields(FieldVisitor& v) {
    Renderer::Fields(v);
    BR_FIELD(v, m_Positions);
    BR_FIELD(v, useWorldSpace);
    BR_FIELD(v, startWidth);
    BR_FIELD(v, endWidth);
    BR_FIELD(v, startColor);
    BR_FIELD(v, endColor);
    BR_FIELD(v, dashLength);
    BR_FIELD(v, softEdges);
}

} // namespace engine
