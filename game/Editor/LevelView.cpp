/*
 * Keeps scene objects in step with an edited LevelState and answers pointer questions about them.
 * Build and Sync first write the state into the shared live definition, then renew the ground or
 * grid, then spawn or patch one copy per entry through Spawn and Apply. m_Copies and
 * m_Shown.Entries run in parallel, index for index, and m_Shown records what the copies display,
 * so that Sync can compare it with the wanted state. Pick, InBox and ShowSelection work from
 * BoundsOf, the box around what a copy draws.
 */
#include "game/Editor/LevelView.h"

#include "engine/core/GameObject.h"
#include "engine/core/Object.h"
#include "engine/core/Quaternion.h"
#include "engine/core/Transform.h"
#include "engine/data/Instantiate.h"
#include "engine/data/Template.h"
#include "engine/render/Camera.h"
#include "engine/render/LineRenderer.h"
#include "engine/render/Renderer.h"
#include "game/Runner/LevelBuilder.h"
#include "game/Runner/LevelObjects.h"
#include "game/Runner/Spawnable.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace RizevOderer::Editor {

using engine::GameObject;
using engine::Vector3;
using Runner::LevelDefinition;
using Entry = LevelDefinition::SpawnableObject;

namespace {
/// Where the ray (origin, direction) enters the box; nothing when it misses.
std::optional<float> RayHit(Vector3 origin, Vector3 dir, const engine::Bounds& box) {
    // Each axis narrows the stretch [tMin, tMax] in which the ray is between that pair of faces;
    // an empty stretch is a miss. Starting at 0 makes a ray from inside the box hit at 0 and a box
    // wholly behind the origin miss.
    float tMin = 0.0f, tMax = std::numeric_limits<float>::max();
    const float o[3] = {origin.x, origin.y, origin.z}, d[3] = {dir.x, dir.y, dir.z};
    const Vector3 mn = box.min(), mx = box.max();
    const float lo[3] = {mn.x, mn.y, mn.z}, hi[3] = {mx.x, mx.y, mx.z};
    for (int i = 0; i < 3; ++i) {
        // A ray parallel to these faces stays between them or outside them for its whole length,
        // so one check of the origin decides, and nothing is divided by almost zero.
        if (std::fabs(d[i]) < 1e-8f) {
            if (o[i] < lo[i] || o[i] > hi[i]) return std::nullopt;
            continue;
        }
        float t1 = (lo[i] - o[i]) / d[i], t2 = (hi[i] - o[i]) / d[i];
        // Going down an axis the ray meets the high face first: from 10 with direction -1, a box
        // from 0 to 2 gives t1 = 10 and t2 = 8, swapped to 8 and 10.
        if (t1 > t2) std::swap(t1, t2);
        tMin = std::max(tMin, t1);
        tMax = std::min(tMax, t2);
        if (tMin > tMax) return std::nullopt;
    }
    return tMin;
}
/// The ray from the camera through a screen point: origin on the near plane and unit direction.
std::pair<Vector3, Vector3> ScreenRay(const engine::Camera& camera, engine::Vector2 screen) {
    // Two points under the same pixel at different depths give the direction; the 100 between them
    // drops out when it is normalised.
    Vector3 nearPoint = camera.ScreenToWorldPoint({screen.x, screen.y, camera.nearClipPlane});
    Vector3 farPoint = camera.ScreenToWorldPoint({screen.x, screen.y, camera.nearClipPlane + 100.0f});
    return {nearPoint, (farPoint - nearPoint).Normalized()};
}
} // namespace

LevelView::~LevelView() { Clear(); }

void LevelView::Clear() {
    for (engine::Ref<GameObject>* slot : {&m_Grid, &m_Markers, &m_Terrain, &m_Level})
        if (*slot) Runner::LevelObjects::Destroy(slot->Get());
    for (auto& outline : m_Outlines)
        if (outline) Runner::LevelObjects::Destroy(outline.Get());
    m_Outlines.clear();
    m_Copies.clear();
    // Without a live definition the next Sync goes through Build, and the emptied m_Shown leaves
    // no old entries to compare with.
    m_Live.reset();
    m_Shown = LevelState();
}

// Needs m_Live: Build makes it just before this call, and Sync turns to Build when there is none.
void LevelView::UpdateLive(const LevelState& state) {
    // The same object stays shared with the level manager and every copy: they read its grid.
    state.ApplyTo(*m_Live);
    m_Live->Spawnables.reset();
}

// Reads m_Live, so UpdateLive comes first. The grid is redone too, because its lines span the
// track's width and length.
void LevelView::RebuildGround() {
    Runner::LevelBuilder::CreateTerrain(m_Live, m_Terrain);
    Runner::LevelBuilder::PlaceLevelMarkers(m_Live, m_Markers);
    RebuildGrid();
}

void LevelView::RebuildGrid() {
    if (m_Grid) Runner::LevelObjects::Destroy(m_Grid.Get());
    GameObject* grid = GameObject::Create("Grid");
    m_Grid = grid;
    const LevelDefinition& level = *m_Live;
    if (!level.SnapsToGrid()) {
        // The empty grid object is kept, switched off, so that grid() still has something to
        // return while snapping is off.
        grid->SetActive(false);
        return;
    }
    const float h = level.LevelWidth * 0.5f, start = -level.LevelLengthBufferStart,
                end = level.LevelLength + level.LevelLengthBufferEnd;
    const float g = level.GridSize, y = 0.02f;
    // One polyline each way, zigzagging: its joins run along the slab's edges and ends, where the
    // slab's own outline is, so only the grid lines show.
    auto lines = [&](const char* name, float from, float to, bool across) {
        float steps = std::floor((to - from) / g);
        // Thins the lines out to stay within the limit: 1000 units at grid size 1 would need 1001
        // lines, 1001 / 400 rounds up to 3, and every third line makes 334.
        int every = static_cast<int>(std::ceil((steps + 1.0f) / static_cast<float>(k_MaxGridLines)));
        float step = g * static_cast<float>(std::max(every, 1));
        std::vector<Vector3> points;
        bool flip = false;
        // Starts at the first multiple of the grid size inside the range, so the lines count from
        // world zero and not from the track's edge: from -7.5 with size 2 the first is at -6. The
        // small tolerance keeps a last line that rounding pushes just past the end.
        for (float v = g * std::ceil(from / g); v <= to + 1e-4f; v += step) {
            Vector3 a = across ? Vector3(-h, y, v) : Vector3(v, y, start);
            Vector3 b = across ? Vector3(h, y, v) : Vector3(v, y, end);
            // The points run a0, b0, b1, a1, a2, b2, so each join links two neighbouring ends on
            // the same side.
            points.push_back(flip ? b : a);
            points.push_back(flip ? a : b);
            flip = !flip;
        }
        GameObject* go = GameObject::Create(name);
        go->transform().SetParent(&grid->transform(), false);
        auto* line = go->AddComponent<engine::LineRenderer>();
        line->startWidth = line->endWidth = 0.035f;
        line->startColor = line->endColor = engine::Color(0.35f, 0.3f, 0.2f, 0.35f);
        line->SetPositionCount(static_cast<int>(points.size()));
        line->SetPositions(points);
    };
    lines("Across", start, end, true);
    lines("Along", -h, h, false);
}

void LevelView::Build(const LevelState& state) {
    Clear();
    m_Live = std::make_shared<LevelDefinition>();
    UpdateLive(state);
    // Makes the "LevelManager" object; while editing it instantiates nothing.
    Runner::LevelBuilder::LoadLevel(m_Live, m_Level);
    RebuildGround();
    m_Shown = state;
    // The entries are added again one by one beside their copies, since Apply looks up both by the
    // same index.
    m_Shown.Entries.clear();
    for (const Entry& e : state.Entries) {
        // A spawn that gives null still takes its slot, which keeps the later indices matched to
        // their entries.
        m_Copies.emplace_back(Spawn(e));
        m_Shown.Entries.push_back(e);
        Apply(static_cast<int>(m_Copies.size()) - 1, e, true);
    }
}

GameObject* LevelView::Spawn(const Entry& entry) {
    GameObject* level = m_Level.Get();
    if (!level) return nullptr;
    // Placed as the race places it, except that an entry the race would skip is shown for fixing.
    return Runner::LevelBuilder::PlaceEntry(entry, *level, Runner::LevelBuilder::Placing::Editor).copy;
}

void LevelView::Apply(int index, const Entry& entry, bool fresh) {
    GameObject* copy = Copy(index);
    // After a prefab change whose spawn failed, leaving here keeps the old entry on record, so the
    // next Sync finds the difference again and retries.
    if (!copy) return;
    Entry& shown = m_Shown.Entries[static_cast<size_t>(index)];
    auto* spawnable = copy->GetComponent<Runner::Spawnable>();
    engine::Transform& t = copy->transform();
    // A fresh copy was placed with the entry's rotation, colour and scale; a later edit changes only
    // what differs, with the placing rule: only a spawnable takes a colour and a usable scale.
    if (!fresh && shown.EulerAngles != entry.EulerAngles) t.SetRotation(engine::Quaternion::Euler(entry.EulerAngles));
    if (spawnable) {
        // A new material per call: only when the colour really changes.
        if (!fresh && shown.BaseColor != entry.BaseColor) spawnable->SetBaseColor(entry.BaseColor);
        if (!fresh && shown.Scale != entry.Scale && entry.HasUsableScale()) spawnable->SetScale(entry.Scale);
        spawnable->m_SnapToGrid = entry.SnapToGrid;
    }
    // Last, so that the spawnable records the designer's position (not a snapped one) and snaps from it.
    t.SetPosition(entry.Position);
    // Recorded even when the scale was not applied, because Flagged judges the scale from this
    // record.
    shown = entry;
}

bool LevelView::Flagged(int index) const {
    if (index < 0 || index >= copyCount()) return false;
    return !m_Shown.Entries[static_cast<size_t>(index)].HasUsableScale();
}

void LevelView::Sync(const LevelState& state) {
    if (!m_Live) {
        Build(state);
        return;
    }
    // These three comparisons need the old m_Shown, so they come before it is overwritten below.
    bool ground = !m_Shown.SameGround(state);
    // Snapping switched on or off: every copy goes back to its designer's spot, snapped or not.
    bool resnap = m_Shown.level().SnapToGrid != state.level().SnapToGrid;
    bool grid = resnap || m_Shown.level().GridSize != state.level().GridSize;
    UpdateLive(state);
    if (ground)
        RebuildGround();
    else if (grid)
        RebuildGrid();
    // The record of what the copies show is set aside while the rest of the state is taken over.
    // Assigning the state alone would bring the wanted entries along, and the comparison below
    // would find nothing to change.
    std::vector<Entry> entries = std::move(m_Shown.Entries);
    m_Shown = state;
    m_Shown.Entries = std::move(entries);
    auto& shown = m_Shown.Entries;
    const auto& wanted = state.Entries;
    // One entry more or fewer (a drop, a duplicate, a delete, their undo) keeps every other copy.
    if (wanted.size() == shown.size() + 1 || wanted.size() + 1 == shown.size()) {
        // Finds the first place where the lists differ. With A B C D shown and A C D wanted it is
        // 1: the copy of B goes, and C and D keep theirs. Among equal neighbours the scan runs on
        // to the last of them, which makes no difference as they are alike. Anything else that
        // changed is patched by the loop at the end.
        size_t first = 0;
        while (first < shown.size() && first < wanted.size() && LevelState::SameEntry(shown[first], wanted[first]))
            ++first;
        if (wanted.size() > shown.size()) {
            // The record grows before Apply runs, because Apply writes into the slot at this
            // index.
            shown.insert(shown.begin() + static_cast<std::ptrdiff_t>(first), wanted[first]);
            m_Copies.insert(m_Copies.begin() + static_cast<std::ptrdiff_t>(first),
                            engine::Ref<GameObject>(Spawn(wanted[first])));
            Apply(static_cast<int>(first), wanted[first], true);
        } else {
            Runner::LevelObjects::Destroy(m_Copies[first].Get());
            shown.erase(shown.begin() + static_cast<std::ptrdiff_t>(first));
            m_Copies.erase(m_Copies.begin() + static_cast<std::ptrdiff_t>(first));
        }
    }
    // Still unequal means the counts were more than one apart: every copy is made anew, and there
    // is nothing left to patch.
    if (wanted.size() != shown.size()) {
        for (auto& c : m_Copies)
            Runner::LevelObjects::Destroy(c.Get());
        m_Copies.clear();
        shown.clear();
        for (const Entry& e : wanted) {
            m_Copies.emplace_back(Spawn(e));
            shown.push_back(e);
            Apply(static_cast<int>(m_Copies.size()) - 1, e, true);
        }
        return;
    }
    for (size_t i = 0; i < wanted.size(); ++i) {
        // Comes before the check for equal entries, since an unchanged entry's copy has to move as
        // well when snapping is switched.
        if (resnap) MoveCopy(static_cast<int>(i), wanted[i].Position);
        if (LevelState::SameEntry(shown[i], wanted[i])) continue;
        // Apply only adjusts an existing copy, so another prefab needs a new object in the same
        // slot.
        if (shown[i].SpawnablePrefab != wanted[i].SpawnablePrefab) {
            Runner::LevelObjects::Destroy(m_Copies[i].Get());
            m_Copies[i] = Spawn(wanted[i]);
            Apply(static_cast<int>(i), wanted[i], true);
        } else {
            Apply(static_cast<int>(i), wanted[i], false);
        }
    }
}

GameObject* LevelView::Copy(int index) const {
    if (index < 0 || index >= copyCount()) return nullptr;
    return m_Copies[static_cast<size_t>(index)].Get();
}

Runner::Spawnable* LevelView::SpawnableOf(int index) const {
    GameObject* copy = Copy(index);
    return copy ? copy->GetComponent<Runner::Spawnable>() : nullptr;
}

void LevelView::MoveCopy(int index, Vector3 position) {
    if (GameObject* copy = Copy(index)) copy->transform().SetPosition(position);
}

std::optional<engine::Bounds> LevelView::BoundsOf(int index) const {
    GameObject* copy = Copy(index);
    if (!copy) return std::nullopt;
    // Stays empty until the first visible renderer sets it; starting from a default box would draw
    // the world origin into the result.
    std::optional<engine::Bounds> box;
    for (engine::Renderer* r : copy->GetComponentsInChildren<engine::Renderer>()) {
        if (!r->isVisible()) continue;
        if (box)
            box->Encapsulate(r->bounds());
        else
            box = r->bounds();
    }
    return box;
}

int LevelView::Pick(const engine::Camera& camera, engine::Vector2 screen) const {
    auto [origin, dir] = ScreenRay(camera, screen);
    int best = -1;
    float bestT = std::numeric_limits<float>::max();
    // Copies stacked on one spot are met at the same distance, give or take rounding: the later one
    // in the list (the newest) wins them.
    constexpr float k_Tie = 1e-3f;
    for (int i = 0; i < copyCount(); ++i) {
        auto box = BoundsOf(i);
        if (!box) continue;
        // The first hit passes because bestT starts at the largest float. After a hit at 12.0, a
        // later copy at 12.0004 takes over, while one at 12.01 does not.
        if (auto t = RayHit(origin, dir, *box); t && *t <= bestT + k_Tie) {
            bestT = *t;
            best = i;
        }
    }
    return best;
}

std::optional<Vector3> LevelView::GroundPoint(const engine::Camera& camera, engine::Vector2 screen) {
    auto [origin, dir] = ScreenRay(camera, screen);
    // Turns away rays that go up or run almost level, which would meet the ground nowhere or
    // extremely far off.
    if (dir.y > -1e-4f) return std::nullopt;
    // Solves origin.y + t * dir.y = 0: from height 20 with dir.y = -0.5, t is 40.
    float t = -origin.y / dir.y;
    return origin + dir * t;
}

engine::Color LevelView::TemplateColor(const engine::Template& prefab) {
    // The colour is read from a short-lived instance, destroyed before returning; a template
    // without a spawnable counts as white.
    GameObject* probe = engine::Instantiate(prefab);
    if (!probe) return engine::Color::White();
    auto* spawnable = probe->GetComponent<Runner::Spawnable>();
    engine::Color c = spawnable ? spawnable->BaseColor() : engine::Color::White();
    engine::Object::DestroyImmediate(probe);
    return c;
}

std::vector<int> LevelView::InBox(const engine::Camera& camera, engine::Vector2 a, engine::Vector2 b) const {
    // Sorting the corners lets the rectangle be dragged in any direction.
    const float x0 = std::min(a.x, b.x), x1 = std::max(a.x, b.x), y0 = std::min(a.y, b.y), y1 = std::max(a.y, b.y);
    std::vector<int> inside;
    for (int i = 0; i < copyCount(); ++i) {
        auto box = BoundsOf(i);
        if (!box) continue;
        Vector3 s = camera.WorldToScreenPoint(box->center);
        // Behind the camera a point projects mirrored: never inside.
        if (s.z > 0.0f && s.x >= x0 && s.x <= x1 && s.y >= y0 && s.y <= y1) inside.push_back(i);
    }
    return inside;
}

void LevelView::ShowSelection(const std::vector<int>& indices, int primary) {
    if (!m_Level) return;
    // Counts the rings taken so far. Rings are reused in order, and a new one is made only when
    // the selection outgrows them.
    size_t used = 0;
    for (int index : indices) {
        auto box = BoundsOf(index);
        if (!box) continue;
        if (used == m_Outlines.size()) {
            GameObject* made = GameObject::Create("Selection Outline");
            auto* ring = made->AddComponent<engine::LineRenderer>();
            ring->startWidth = ring->endWidth = 0.14f;
            ring->softEdges = false;
            m_Outlines.emplace_back(made);
        }
        GameObject* outline = m_Outlines[used++].Get();
        if (!outline) continue;
        if (!outline->activeSelf()) outline->SetActive(true);
        auto* line = outline->GetComponent<engine::LineRenderer>();
        // The primary (the inspector's) in yellow, the others paler.
        line->startColor = line->endColor =
            index == primary ? engine::Color(1.0f, 0.85f, 0.1f, 1.0f) : engine::Color(1.0f, 0.95f, 0.6f, 0.8f);
        OutlineBox(*line, *box);
    }
    // Rings left over from a larger selection are switched off and kept for the next one.
    for (size_t i = used; i < m_Outlines.size(); ++i)
        if (GameObject* outline = m_Outlines[i].Get(); outline && outline->activeSelf()) outline->SetActive(false);
}

void LevelView::OutlineBox(engine::LineRenderer& line, const engine::Bounds& bounds) {
    Vector3 mn = bounds.min() - Vector3(0.3f, 0.0f, 0.3f), mx = bounds.max() + Vector3(0.3f, 0.0f, 0.3f);
    // The ring lies at the box's foot but not below the ground, and above the grid lines at 0.02:
    // a foot at -0.5 gives 0.06, one at 2 gives 2.06.
    float y = std::max(mn.y, 0.0f) + 0.06f;
    // The first corner is repeated as the fifth point to close the ring.
    const Vector3 points[] = {{mn.x, y, mn.z}, {mx.x, y, mn.z}, {mx.x, y, mx.z}, {mn.x, y, mx.z}, {mn.x, y, mn.z}};
    line.SetPositionCount(5);
    line.SetPositions(points);
}

} // namespace RizevOderer::Editor
