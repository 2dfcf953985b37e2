#include "engine/ui/RectTransform.h"

#include "engine/data/FieldVisitor.h"

namespace engine {

void RectTransform::Fields(FieldVisitor& v) {
    // Data may write the fields directly (a load, the editor): laid out again either way.
    MarkChanged();
    BR_PROPERTY(v, m_AnchorMin);
    BR_PROPERTY(v, m_AnchorMax);
    BR_PROPERTY(v, m_Pivot);
    BR_PROPERTY(v, m_AnchoredPosition);
    BR_PROPERTY(v, m_SizeDelta);
}

Rect RectTransform::parentRect() const {
    if (const RectTransform* p = Of(parent())) return p->rect();
    return {};
}

Rect RectTransform::rect() const { return RectIn(parentRect()); }

Rect RectTransform::RectIn(const Rect& pr) const {
    float w = pr.width * (m_AnchorMax.x - m_AnchorMin.x) + m_SizeDelta.x;
    float h = pr.height * (m_AnchorMax.y - m_AnchorMin.y) + m_SizeDelta.y;
    return {-m_Pivot.x * w, -m_Pivot.y * h, w, h};
}

Vector2 RectTransform::AnchorReference(const Rect& pr) const {
    float ax = m_AnchorMin.x + (m_AnchorMax.x - m_AnchorMin.x) * m_Pivot.x;
    float ay = m_AnchorMin.y + (m_AnchorMax.y - m_AnchorMin.y) * m_Pivot.y;
    return {pr.x + pr.width * ax, pr.y + pr.height * ay};
}

void RectTransform::SyncSelfIn(const Rect& pr) const {
    Vector3 local = localPosition();
    bool fieldWritten = !(m_AnchoredPosition == m_Applied.anchoredPosition);
    bool moved = local.x != m_Applied.local.x || local.y != m_Applied.local.y;
    // A direct write of the field (scene data) wins; otherwise a move through the Transform API
    // (including a re-parent that keeps the world position) becomes the new anchored position.
    if (!fieldWritten && moved) m_AnchoredPosition = Vector2(local.x, local.y) - AnchorReference(pr);
    Vector2 want = AnchorReference(pr) + m_AnchoredPosition;
    if (want.x != local.x || want.y != local.y) {
        local.x = want.x;
        local.y = want.y;
        // The object is never const itself: const only guards the public getters.
        m_Placing = true;
        const_cast<RectTransform*>(this)->SetLocalPosition(local);
        m_Placing = false;
    }
    m_Applied.local = local;
    m_Applied.anchoredPosition = m_AnchoredPosition;
}

// Top down, each rect worked out once on the way and handed to the next (a HUD bar's fill comes here
// every frame; asking each level for its parent's rect again made the chain quadratic in its depth).
Rect RectTransform::SyncAncestorsAndSelf() const {
    Rect above;
    if (const RectTransform* p = Of(parent())) above = p->RectIn(p->SyncAncestorsAndSelf());
    SyncSelfIn(above);
    return above;
}

void RectTransform::SyncTree() { SyncTreeIn(parentRect()); }

void RectTransform::SyncChangedTree() {
    if (m_Changed || m_ChangedBelow) SyncChangedIn(parentRect());
}

void RectTransform::OnPlacementChanged() {
    if (!m_Placing) MarkChanged();
}

void RectTransform::MarkChanged() {
    m_Changed = true;
    for (RectTransform* p = Of(parent()); p && !p->m_ChangedBelow; p = Of(p->parent()))
        p->m_ChangedBelow = true;
}

// A rect depends only on the anchors and sizes above it, never on positions, so the parent's rect
// computed once is every child's parent rect.
void RectTransform::SyncTreeIn(const Rect& parent) {
    SyncSelfIn(parent);
    m_Changed = m_ChangedBelow = false;
    Rect mine = RectIn(parent);
    for (Transform* c : children())
        if (RectTransform* r = Of(c)) r->SyncTreeIn(mine);
}

bool RectTransform::SyncActiveTreeIn(const Rect& parent) {
    SyncSelfIn(parent);
    m_Changed = false;
    Rect mine = RectIn(parent);
    bool waiting = false;
    for (Transform* c : children()) {
        RectTransform* r = Of(c);
        if (!r) continue;
        if (r->gameObject().activeSelf()) {
            waiting |= r->SyncActiveTreeIn(mine);
        } else {
            // This rect's size may have moved it: laid out once it is shown.
            r->m_Changed = true;
            waiting = true;
        }
    }
    m_ChangedBelow = waiting;
    return waiting;
}

bool RectTransform::SyncChangedIn(const Rect& parent) {
    if (m_Changed) return SyncActiveTreeIn(parent);
    if (!m_ChangedBelow) return false;
    Rect mine = RectIn(parent);
    bool waiting = false;
    for (Transform* c : children()) {
        RectTransform* r = Of(c);
        if (!r || !(r->m_Changed || r->m_ChangedBelow)) continue;
        if (r->gameObject().activeSelf())
            waiting |= r->SyncChangedIn(mine);
        else
            waiting = true;
    }
    m_ChangedBelow = waiting;
    return waiting;
}

Vector2 RectTransform::anchoredPosition() const {
    SyncAncestorsAndSelf();
    return m_AnchoredPosition;
}

Vector2 RectTransform::offsetMin() const {
    Vector2 a = anchoredPosition();
    return {a.x - m_SizeDelta.x * m_Pivot.x, a.y - m_SizeDelta.y * m_Pivot.y};
}

Vector2 RectTransform::offsetMax() const {
    Vector2 a = anchoredPosition();
    return {a.x + m_SizeDelta.x * (1.0f - m_Pivot.x), a.y + m_SizeDelta.y * (1.0f - m_Pivot.y)};
}

void RectTransform::SetAnchoredPosition(Vector2 v) {
    SyncAncestorsAndSelf();
    m_AnchoredPosition = v;
    SyncSelf();
}

// Changing the shape keeps the anchored position (as data and callers expect) and moves the children
// with the new rect.
void RectTransform::SetAnchorMin(Vector2 v) {
    Rect above = SyncAncestorsAndSelf();
    m_AnchorMin = v;
    SyncTreeIn(above);
}
void RectTransform::SetAnchorMax(Vector2 v) {
    Rect above = SyncAncestorsAndSelf();
    m_AnchorMax = v;
    SyncTreeIn(above);
}
void RectTransform::SetPivot(Vector2 v) {
    Rect above = SyncAncestorsAndSelf();
    m_Pivot = v;
    SyncTreeIn(above);
}
void RectTransform::SetSizeDelta(Vector2 v) {
    Rect above = SyncAncestorsAndSelf();
    m_SizeDelta = v;
    SyncTreeIn(above);
}

void RectTransform::SetOffsetMin(Vector2 v) {
    Vector2 omax = offsetMax();
    m_SizeDelta = omax - v;
    m_AnchoredPosition = {v.x + m_SizeDelta.x * m_Pivot.x, v.y + m_SizeDelta.y * m_Pivot.y};
    SyncTree();
}

void RectTransform::SetOffsetMax(Vector2 v) {
    Vector2 omin = offsetMin();
    m_SizeDelta = v - omin;
    m_AnchoredPosition = {omin.x + m_SizeDelta.x * m_Pivot.x, omin.y + m_SizeDelta.y * m_Pivot.y};
    SyncTree();
}

void RectTransform::Stretch(float left, float bottom, float right, float top) {
    Rect above = SyncAncestorsAndSelf();
    m_AnchorMin = {0, 0};
    m_AnchorMax = {1, 1};
    m_Pivot = {0.5f, 0.5f};
    m_SizeDelta = {-(left + right), -(bottom + top)};
    m_AnchoredPosition = {(left - right) * 0.5f, (bottom - top) * 0.5f};
    SyncTreeIn(above);
}

std::array<Vector3, 4> RectTransform::worldCorners() const {
    Rect r = RectIn(SyncAncestorsAndSelf());
    return {TransformPoint({r.xMin(), r.yMin(), 0}), TransformPoint({r.xMin(), r.yMax(), 0}),
            TransformPoint({r.xMax(), r.yMax(), 0}), TransformPoint({r.xMax(), r.yMin(), 0})};
}

bool RectTransform::ContainsWorldPoint(Vector3 p) const {
    Rect r = RectIn(SyncAncestorsAndSelf());
    Vector3 l = InverseTransformPoint(p);
    return r.Contains({l.x, l.y});
}

} // namespace engine
