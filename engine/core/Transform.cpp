/*
 * Keeps local position, rotation and scale as the source of truth and derives the world matrix,
 * its inverse and the world rotation on demand. Setters write local values and call MarkDirty,
 * which runs down the subtree; the getters then rebuild stale caches, going up through the parents
 * first. World-space setters convert into the parent's space and end in the same local values.
 * Parent and child links are plain pointers kept on both sides, so SetParent and TakePlacementFrom
 * update both, then mark the subtree and raise its parent stamps.
 */
#include "engine/core/Transform.h"

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/World.h"

#include <glm/gtc/matrix_transform.hpp>
#include <glm/gtc/quaternion.hpp>
#include <glm/mat3x3.hpp>

#include <algorithm>

namespace engine {

namespace {
// Builds translation * rotation * scale: multiplying the first three columns scales along the
// object's own axes, so a point is scaled, then turned, then moved.
glm::mat4 Trs(Vector3 p, Quaternion q, Vector3 s) {
    glm::quat gq(q.w, q.x, q.y, q.z);
    glm::mat4 m = glm::mat4_cast(gq);
    m[0] *= s.x;
    m[1] *= s.y;
    m[2] *= s.z;
    m[3] = glm::vec4(p.x, p.y, p.z, 1.0f);
    return m;
}
} // namespace

Transform::Transform() = default;

Transform::~Transform() {
    // Children are destroyed with their parent by the world; only unlink here.
    for (Transform* c : m_Children)
        c->m_Parent = nullptr;
    // Takes this out of the parent's list, which would otherwise keep a dangling pointer.
    DetachFromParent();
}

// Visits the whole subtree even where it is already dirty, since each change must also raise the
// stamps and set hasChanged.
void Transform::MarkDirty(bool rescaled) {
    m_Dirty = true;
    m_InverseDirty = true;
    hasChanged = true;
    ++m_ChangeStamp;
    if (rescaled) ++m_ScaleStamp;
    for (Transform* c : m_Children)
        c->MarkDirty(rescaled);
}

void Transform::BumpParentStamp() {
    ++m_ParentStamp;
    for (Transform* c : m_Children)
        c->BumpParentStamp();
}

void Transform::SetLocalPosition(Vector3 p) {
    m_LocalPosition = p;
    MarkDirty();
    OnPlacementChanged();
}
void Transform::SetLocalRotation(Quaternion q) {
    m_LocalRotation = q.Normalized();
    MarkDirty();
}
void Transform::SetLocalScale(Vector3 s) {
    m_LocalScale = s;
    MarkDirty(true);
}

const glm::mat4& Transform::localToWorldMatrix() const {
    if (m_Dirty) {
        glm::mat4 local = Trs(m_LocalPosition, m_LocalRotation, m_LocalScale);
        if (m_Parent) {
            m_LocalToWorld = m_Parent->localToWorldMatrix() * local;
            // Multiplied as quaternions rather than read back from the matrix, whose columns also
            // carry scale.
            m_WorldRotation = (m_Parent->rotation() * m_LocalRotation).Normalized();
        } else {
            m_LocalToWorld = local;
            m_WorldRotation = m_LocalRotation;
        }
        m_Dirty = false;
    }
    return m_LocalToWorld;
}

const glm::mat4& Transform::worldToLocalMatrix() const {
    const glm::mat4& toWorld = localToWorldMatrix();
    if (!m_WorldToLocal) m_WorldToLocal = std::make_unique<glm::mat4>();
    // A flag of its own: m_Dirty is already cleared by the call above, perhaps long before the
    // inverse is first asked for.
    if (m_InverseDirty) {
        *m_WorldToLocal = glm::inverse(toWorld);
        m_InverseDirty = false;
    }
    return *m_WorldToLocal;
}

Vector3 Transform::position() const {
    const glm::mat4& m = localToWorldMatrix();
    return {m[3].x, m[3].y, m[3].z};
}

Quaternion Transform::rotation() const {
    // Called for its side effect: it refreshes m_WorldRotation when dirty.
    localToWorldMatrix();
    return m_WorldRotation;
}

Vector3 Transform::lossyScale() const {
    Vector3 s = m_LocalScale;
    for (Transform* p = m_Parent; p; p = p->m_Parent)
        s = Vector3::Scale(s, p->m_LocalScale);
    return s;
}

Vector3 Transform::LocalPositionFor(Vector3 p) const { return m_Parent ? m_Parent->InverseTransformPoint(p) : p; }

Quaternion Transform::LocalRotationFor(Quaternion q) const {
    return m_Parent ? Quaternion::Inverse(m_Parent->rotation()) * q : q;
}

void Transform::SetPosition(Vector3 p) { SetLocalPosition(LocalPositionFor(p)); }

void Transform::SetRotation(Quaternion q) { SetLocalRotation(LocalRotationFor(q)); }

void Transform::SetPositionAndRotation(Vector3 p, Quaternion q) {
    // Both depend only on the parent, so the subtree is marked once instead of twice.
    m_LocalRotation = LocalRotationFor(q).Normalized();
    m_LocalPosition = LocalPositionFor(p);
    MarkDirty();
    OnPlacementChanged();
}

Vector3 Transform::TransformPoint(Vector3 p) const {
    glm::vec4 r = localToWorldMatrix() * glm::vec4(p.x, p.y, p.z, 1.0f);
    return {r.x, r.y, r.z};
}

Vector3 Transform::InverseTransformPoint(Vector3 p) const {
    glm::vec4 r = worldToLocalMatrix() * glm::vec4(p.x, p.y, p.z, 1.0f);
    return {r.x, r.y, r.z};
}

Vector3 Transform::TransformVector(Vector3 v) const {
    glm::vec4 r = localToWorldMatrix() * glm::vec4(v.x, v.y, v.z, 0.0f);
    return {r.x, r.y, r.z};
}

void Transform::Translate(Vector3 delta, Space space) {
    // Self turns delta by the rotation but ignores scale: (0, 0, 1) moves an unrotated object one
    // world unit even at scale 2.
    if (space == Space::World)
        SetPosition(position() + delta);
    else
        SetPosition(position() + TransformDirection(delta));
}

void Transform::Rotate(Vector3 euler, Space space) {
    Quaternion r = Quaternion::Euler(euler);
    // Multiplying on the right turns about the object's own axes, on the left about the world's.
    if (space == Space::Self)
        SetLocalRotation(m_LocalRotation * r);
    else
        SetRotation(r * rotation());
}

void Transform::Rotate(Vector3 axis, float degrees, Space space) {
    if (space == Space::Self)
        SetLocalRotation(m_LocalRotation * Quaternion::AngleAxis(degrees, axis));
    else
        SetRotation(Quaternion::AngleAxis(degrees, axis) * rotation());
}

void Transform::LookAt(Vector3 target, Vector3 worldUp) {
    Vector3 d = target - position();
    // Compares the squared length, so a target closer than 1e-6 units leaves the rotation as it
    // is: it gives no direction to face.
    if (d.SqrMagnitude() < 1e-12f) return;
    SetRotation(Quaternion::LookRotation(d, worldUp));
}

Transform& Transform::root() {
    Transform* t = this;
    while (t->m_Parent)
        t = t->m_Parent;
    return *t;
}

void Transform::DetachFromParent() {
    if (!m_Parent) return;
    auto& sib = m_Parent->m_Children;
    sib.erase(std::remove(sib.begin(), sib.end(), this), sib.end());
    m_Parent = nullptr;
}

bool Transform::IsChildOf(const Transform& other) const {
    for (const Transform* t = this; t; t = t->m_Parent)
        if (t == &other) return true;
    return false;
}

void Transform::SetParent(Transform* parent, bool worldPositionStays) {
    if (parent == m_Parent) return;
    // IsChildOf starts at the transform itself, so this also refuses making it its own parent.
    if (parent && parent->IsChildOf(*this)) {
        Log::Error("Transform.SetParent: '" + gameObject().name() + "' cannot become a child of its own descendant");
        return;
    }
    // Taken before the links change: lossyScale walks m_Parent and would otherwise multiply up the
    // new chain.
    Vector3 wp = position();
    Quaternion wr = rotation();
    Vector3 ws = lossyScale();
    bool wasActive = gameObject().activeInHierarchy();
    if (m_Parent) m_Parent->gameObject().TouchStructure();
    DetachFromParent();
    m_Parent = parent;
    if (parent) parent->m_Children.push_back(this);
    gameObject().RefreshActiveInHierarchy();
    gameObject().TouchStructure();
    if (World* w = World::Current()) w->OnReparented(gameObject(), wasActive);
    if (worldPositionStays) {
        if (parent) {
            Vector3 ps = parent->lossyScale();
            // World scale 6 under a parent of scale 3 becomes local 2; an axis the parent flattens
            // to 0 gets 0 rather than a division by zero.
            m_LocalScale = {ps.x != 0 ? ws.x / ps.x : 0, ps.y != 0 ? ws.y / ps.y : 0, ps.z != 0 ? ws.z / ps.z : 0};
            m_LocalRotation = (Quaternion::Inverse(parent->rotation()) * wr).Normalized();
            m_LocalPosition = parent->InverseTransformPoint(wp);
        } else {
            m_LocalScale = ws;
            m_LocalRotation = wr;
            m_LocalPosition = wp;
        }
    }
    MarkDirty(true);
    BumpParentStamp();
    OnPlacementChanged();
}

Transform* Transform::GetChild(int index) const {
    if (index < 0 || index >= childCount()) return nullptr;
    return m_Children[static_cast<size_t>(index)];
}

int Transform::GetSiblingIndex() const {
    if (!m_Parent) return 0;
    auto& sib = m_Parent->m_Children;
    return static_cast<int>(std::find(sib.begin(), sib.end(), this) - sib.begin());
}

void Transform::SetSiblingIndex(int index) {
    if (!m_Parent) return;
    auto& sib = m_Parent->m_Children;
    sib.erase(std::remove(sib.begin(), sib.end(), this), sib.end());
    // Clamped after the removal, so the largest index means the end: with three children, index 5
    // becomes 2, the last place.
    index = std::clamp(index, 0, static_cast<int>(sib.size()));
    sib.insert(sib.begin() + index, this);
    m_Parent->gameObject().TouchStructure();
}

// Looks among direct children and recurses for the rest: "a/b" takes child a, then searches it for
// b. If that fails, the loop goes on to another child of the same name.
Transform* Transform::Find(const std::string& path) const {
    size_t slash = path.find('/');
    std::string head = path.substr(0, slash);
    for (Transform* c : m_Children) {
        if (c->gameObject().name() != head) continue;
        if (slash == std::string::npos) return c;
        if (Transform* r = c->Find(path.substr(slash + 1))) return r;
    }
    return nullptr;
}

void Transform::TakePlacementFrom(Transform& other) {
    m_LocalPosition = other.m_LocalPosition;
    m_LocalRotation = other.m_LocalRotation;
    m_LocalScale = other.m_LocalScale;
    m_Parent = other.m_Parent;
    // Swapped in place, so the sibling index stays the same.
    if (m_Parent) std::replace(m_Parent->m_Children.begin(), m_Parent->m_Children.end(), &other, this);
    m_Children = std::move(other.m_Children);
    // Left with no links, the other transform's destructor cannot unlink the children or parent
    // now held here.
    other.m_Children.clear();
    other.m_Parent = nullptr;
    for (Transform* c : m_Children)
        c->m_Parent = this;
    // Past the replaced one's stamps, so that nothing cached against it passes for current.
    m_ChangeStamp = other.m_ChangeStamp;
    m_ScaleStamp = other.m_ScaleStamp;
    // Runs after the stamps are copied, because it raises them: a change stamp of 7 becomes 8.
    MarkDirty(true);
    m_ParentStamp = other.m_ParentStamp;
    BumpParentStamp();
    OnPlacementChanged();
}

} // namespace engine
