#include "game/Runner/Lanzador/ArcMarks.h"

#include "game/Runner/Lanzador/Projection.h"

#include "engine/core/World.h"
#include "engine/data/FieldVisitor.h"

#include <algorithm>
#include <cmath>

namespace {
/// The arc ends at the first sample whose half-unit probe touches something, so what it touches
/// lies up to that far below the last point.
constexpr float k_ProbeRadius = 0.5f;
constexpr float k_Pi = 3.14159265358979f;

void Hide(engine::LineRenderer* line) {
    if (line) line->SetPositionCount(0);
}
} // namespace

void ArcMarks::Fields(engine::FieldVisitor& v) {
    BR_FIELD(v, _line);
    BR_FIELD(v, _outline);
    BR_FIELD(v, _shadow);
    BR_FIELD(v, _ring);
    BR_FIELD(v, _mark);
    BR_FIELD(v, _pulse);
    BR_FIELD(v, groundHeight);
    BR_FIELD(v, ringRadius);
    BR_FIELD_IN(v, pulseSeconds, 0.05f, 60.0f);
    BR_FIELD_IN(v, pulseGrowth, 0.0f, 2.0f);
}

float ArcMarks::PulseAt(double seconds) const {
    double phase = std::fmod(seconds, static_cast<double>(pulseSeconds)) / pulseSeconds;
    return 1.0f + pulseGrowth * 0.5f * (1.0f - static_cast<float>(std::cos(2.0 * k_Pi * phase)));
}

void ArcMarks::ShowMark(bool shown) {
    if (_mark && _mark->activeSelf() != shown) _mark->SetActive(shown);
}

void ArcMarks::LateUpdate() {
    engine::LineRenderer* line = _line.Get();
    int count = line && line->isVisible() ? line->positionCount() : 0;
    if (count < 2) {
        Hide(_outline.Get());
        Hide(_shadow.Get());
        Hide(_ring.Get());
        ShowMark(false);
        return;
    }
    const auto& points = line->positions();
    m_Scratch.assign(points.begin(), points.begin() + count);
    if (engine::LineRenderer* outline = _outline.Get()) {
        outline->SetPositionCount(count);
        outline->SetPositions(m_Scratch);
    }
    if (engine::LineRenderer* shadow = _shadow.Get()) {
        for (auto& p : m_Scratch)
            p.y = groundHeight;
        shadow->SetPositionCount(count);
        shadow->SetPositions(m_Scratch);
    }
    // An arc that meets nothing (aimed off the track) lands nowhere it shows: no ring.
    const Projection* projection = GetComponent<Projection>();
    if (projection && !projection->touched()) {
        Hide(_ring.Get());
        ShowMark(false);
        return;
    }
    engine::Vector3 end = points[static_cast<size_t>(count - 1)];
    // On the ground, or on top of what the arc meets (a crate, a runner).
    m_RingCentre = {end.x, std::max(groundHeight, end.y - k_ProbeRadius) + 0.03f, end.z};
    if (engine::LineRenderer* ring = _ring.Get()) {
        m_Scratch.resize(k_RingPoints + 1);
        for (int i = 0; i <= k_RingPoints; ++i) {
            float a = 2.0f * k_Pi * static_cast<float>(i) / static_cast<float>(k_RingPoints);
            m_Scratch[static_cast<size_t>(i)] =
                m_RingCentre + engine::Vector3(std::cos(a), 0.0f, std::sin(a)) * ringRadius;
        }
        ring->SetPositionCount(k_RingPoints + 1);
        ring->SetPositions(m_Scratch);
    }
    if (_mark) {
        ShowMark(true);
        _mark->transform().SetPosition(m_RingCentre);
        // Unscaled: drawing only, and alike at any frame rate.
        engine::World* world = engine::World::Current();
        float s = PulseAt(world ? world->unscaledTime() : 0.0);
        if (_pulse) _pulse->SetLocalScale({s, s, 1.0f});
    }
}
