#pragma once
#include "engine/core/Component.h"
#include "engine/core/Quaternion.h"
#include "engine/core/Space.h"
#include "engine/core/Vector3.h"

#include <glm/mat4x4.hpp>

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace engine {

/// Position, rotation and scale of a GameObject, relative to its parent.
class Transform : public Component {
  public:
    Transform();
    ~Transform() override;
    BR_COMPONENT(Transform)

    Vector3 localPosition() const { return m_LocalPosition; }
    Quaternion localRotation() const { return m_LocalRotation; }
    Vector3 localScale() const { return m_LocalScale; }
    void SetLocalPosition(Vector3 p);
    void SetLocalRotation(Quaternion q);
    void SetLocalScale(Vector3 s);
    Vector3 localEulerAngles() const { return m_LocalRotation.EulerAngles(); }
    void SetLocalEulerAngles(Vector3 e) { SetLocalRotation(Quaternion::Euler(e)); }

    Vector3 position() const;
    Quaternion rotation() const;
    /// Product of the scales up the hierarchy (exact without rotated, non-uniform parents).
    Vector3 lossyScale() const;
    void SetPosition(Vector3 p);
    void SetRotation(Quaternion q);
    Vector3 eulerAngles() const { return rotation().EulerAngles(); }
    void SetEulerAngles(Vector3 e) { SetRotation(Quaternion::Euler(e)); }
    void SetPositionAndRotation(Vector3 p, Quaternion q);

    Vector3 forward() const { return rotation() * Vector3::Forward(); }
    Vector3 right() const { return rotation() * Vector3::Right(); }
    Vector3 up() const { return rotation() * Vector3::Up(); }

    void Translate(Vector3 delta, Space space = Space::Self);
    void Rotate(Vector3 eulerDegrees, Space space = Space::Self);
    void Rotate(Vector3 axis, float degrees, Space space = Space::Self);
    void LookAt(Vector3 target, Vector3 worldUp = Vector3::Up());
    void LookAt(const Transform& target, Vector3 worldUp = Vector3::Up()) { LookAt(target.position(), worldUp); }

    Vector3 TransformPoint(Vector3 p) const;
    Vector3 InverseTransformPoint(Vector3 p) const;
    Vector3 TransformDirection(Vector3 d) const { return rotation() * d; }
    Vector3 InverseTransformDirection(Vector3 d) const { return Quaternion::Inverse(rotation()) * d; }
    Vector3 TransformVector(Vector3 v) const;

    const glm::mat4& localToWorldMatrix() const;
    const glm::mat4& worldToLocalMatrix() const;

    Transform* parent() const { return m_Parent; }
    Transform& root();
    /// Re-parents; with worldPositionStays the world placement is kept, else the local one.
    void SetParent(Transform* parent, bool worldPositionStays = true);
    int childCount() const { return static_cast<int>(m_Children.size()); }
    Transform* GetChild(int index) const;
    const std::vector<Transform*>& children() const { return m_Children; }
    int GetSiblingIndex() const;
    void SetSiblingIndex(int index);
    /// A child by name, or by a path of names separated by '/'.
    Transform* Find(const std::string& path) const;
    bool IsChildOf(const Transform& other) const;

    /// Grows with every change to this transform or an ancestor (physics uses it to see moves).
    uint64_t changeStamp() const { return m_ChangeStamp; }
    /// Grows whenever this transform or an ancestor gets a new parent (or is replaced by a derived
    /// transform), so that an answer cached about what lies above an object can tell it is stale.
    uint64_t parentStamp() const { return m_ParentStamp; }
    /// Grows whenever the lossy scale may have changed: a new scale or a new parent of this transform
    /// or an ancestor. Plain moves and turns leave it alone (a collider's shape depends on it).
    uint64_t scaleStamp() const { return m_ScaleStamp; }

    /// Copies local placement and hierarchy links from another transform (used when replacing one).
    void TakePlacementFrom(Transform& other);

  protected:
    /// This transform's own local position or its parent changed (an ancestor's move is not reported):
    /// for derived transforms that keep something worked out from their place (a UI rect's layout).
    virtual void OnPlacementChanged() {}

  private:
    friend class GameObject;
    friend class World;
    /// `rescaled`: a scale or the parent chain changed, not only a placement.
    void MarkDirty(bool rescaled = false);
    void DetachFromParent();
    void BumpParentStamp();
    /// World placement given in the parent's space (this transform's local space for it).
    Vector3 LocalPositionFor(Vector3 p) const;
    Quaternion LocalRotationFor(Quaternion q) const;

    // What a move writes comes first and together (a move marks a whole subtree, one transform after
    // another): the dirty flag, the changed flag, the placement, the stamps and the children.
    mutable bool m_Dirty = true;
    /// The inverse below is out of date (set with m_Dirty, cleared only when the inverse is made).
    mutable bool m_InverseDirty = true;

  public:
    /// Set by every change to this transform or an ancestor; cleared by whoever reads it.
    bool hasChanged = false;

  private:
    Vector3 m_LocalPosition;
    Quaternion m_LocalRotation;
    Vector3 m_LocalScale = Vector3::One();
    Transform* m_Parent = nullptr;
    uint64_t m_ChangeStamp = 1;
    uint64_t m_ParentStamp = 1;
    uint64_t m_ScaleStamp = 1;
    std::vector<Transform*> m_Children;
    mutable Quaternion m_WorldRotation;
    mutable glm::mat4 m_LocalToWorld{1.0f};
    /// The inverse of m_LocalToWorld, kept once asked for: a parent whose children are placed in world
    /// terms every frame (bobbing pick-ups) is inverted once, not once per child and frame.
    mutable std::unique_ptr<glm::mat4> m_WorldToLocal;
};

} // namespace engine
