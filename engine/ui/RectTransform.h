#pragma once
#include "engine/core/Rect.h"
#include "engine/core/Transform.h"
#include "engine/core/Vector2.h"

#include <array>
#include <typeinfo>

namespace engine {

/// A Transform for UI: a rectangle placed relative to its parent's rectangle by anchors.
/// Units are the parent's local units (canvas units on a screen canvas).
/// The anchor fields are the truth; the local position's x and y follow from them. Code that moves the
/// object through the plain Transform API is honoured: the new place becomes the anchored position.
class RectTransform final : public Transform {
  public:
    BR_COMPONENT(RectTransform)
    /// The transform as a RectTransform, or null: an exact type test, cheaper than a dynamic_cast on
    /// the paths that ask it of every rect every frame.
    static RectTransform* Of(Transform* t) {
        return t && typeid(*t) == typeid(RectTransform) ? static_cast<RectTransform*>(t) : nullptr;
    }
    static const RectTransform* Of(const Transform* t) { return Of(const_cast<Transform*>(t)); }
    void Fields(FieldVisitor& v) override;

    /// Normalised position in the parent's rect of the lower-left anchor (0..1 each).
    Vector2 anchorMin() const { return m_AnchorMin; }
    Vector2 anchorMax() const { return m_AnchorMax; }
    /// Normalised point of this rect that the anchored position places (0.5, 0.5 = centre).
    Vector2 pivot() const { return m_Pivot; }
    /// Position of the pivot relative to the anchors' reference point, in the parent's units.
    Vector2 anchoredPosition() const;
    /// Size beyond the distance between the anchors (the plain size when the anchors meet).
    Vector2 sizeDelta() const { return m_SizeDelta; }
    /// Lower-left corner relative to the lower-left anchor; upper-right corner relative to the upper-right one.
    Vector2 offsetMin() const;
    Vector2 offsetMax() const;

    void SetAnchorMin(Vector2 v);
    void SetAnchorMax(Vector2 v);
    void SetPivot(Vector2 v);
    void SetAnchoredPosition(Vector2 v);
    void SetSizeDelta(Vector2 v);
    void SetOffsetMin(Vector2 v);
    void SetOffsetMax(Vector2 v);
    /// Anchors, offsets and pivot in one go: stretch to fill the parent with margins.
    void Stretch(float left = 0, float bottom = 0, float right = 0, float top = 0);

    /// The rectangle in local coordinates (the pivot at the origin).
    Rect rect() const;
    /// The parent's rect, or an empty rect at the origin when the parent is not a RectTransform.
    Rect parentRect() const;
    /// Corners in world space: lower-left, upper-left, upper-right, lower-right.
    std::array<Vector3, 4> worldCorners() const;
    /// Whether a world-space point on this rect's plane lies inside it.
    bool ContainsWorldPoint(Vector3 p) const;

    /// Brings the local position in line with the anchor fields (after data loads, re-parenting, or a
    /// change of the parent's size), then does the same for every RectTransform below.
    void SyncTree();
    /// The same for what changed since the last walk (a move through the Transform API, a new parent, a
    /// field written by data), passing over inactive objects and everything below them: a tree where
    /// nothing changed costs one look at its top.
    void SyncChangedTree();

  protected:
    void OnPlacementChanged() override;

  private:
    /// What the local position was last derived from, to tell who changed what since.
    struct Applied {
        Vector3 local;
        Vector2 anchoredPosition;
    };
    /// Re-derives this rect's local position; adopts a move made through the plain Transform API first.
    void SyncSelf() const { SyncSelfIn(parentRect()); }
    /// The same, given the parent's rect (tree walks hand it down instead of asking up the chain).
    void SyncSelfIn(const Rect& parent) const;
    /// Re-derives the rects above, top down, then this one; returns the parent's rect.
    Rect SyncAncestorsAndSelf() const;
    void SyncTreeIn(const Rect& parent);
    /// Both return whether an inactive part below still waits for its layout.
    bool SyncActiveTreeIn(const Rect& parent);
    bool SyncChangedIn(const Rect& parent);
    /// This rect may be out of line with its fields; tells the rects above.
    void MarkChanged();
    /// rect() given the parent's rect.
    Rect RectIn(const Rect& parent) const;
    Vector2 AnchorReference(const Rect& parent) const;

    Vector2 m_AnchorMin{0.5f, 0.5f};
    Vector2 m_AnchorMax{0.5f, 0.5f};
    Vector2 m_Pivot{0.5f, 0.5f};
    mutable Vector2 m_AnchoredPosition;
    Vector2 m_SizeDelta{100.0f, 100.0f};
    mutable Applied m_Applied;
    /// This rect, and so everything below it, may be out of line (new rects are).
    bool m_Changed = true;
    /// Something below this rect may be out of line: every rect above a changed one says so.
    bool m_ChangedBelow = false;
    /// Set while the rect places itself, which is no outside move.
    mutable bool m_Placing = false;
};

} // namespace engine
