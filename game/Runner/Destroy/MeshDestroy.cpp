/*
 * Breaks a mesh object into loose physics pieces by slicing its mesh repeatedly with random
 * planes. DestroyMesh copies the mesh into one part, in each round replaces every part with the
 * two halves GenerateMesh makes from one plane, and finally has each part build its own object.
 * GenerateMesh sorts triangles by side, splits those the plane crosses and hands each cut segment
 * to AddEdge, which closes the hole with a fan. The fan's hub lives in members of the component,
 * so one sub-mesh must be finished before the next one starts.
 */
#include "game/Runner/Destroy/MeshDestroy.h"

#include "engine/core/Log.h"
#include "engine/core/Mathf.h"
#include "engine/core/Random.h"
#include "engine/data/FieldVisitor.h"
#include "engine/physics/Rigidbody.h"
#include "engine/render/Mesh.h"
#include "engine/render/MeshFilter.h"
#include "engine/render/MeshRenderer.h"
#include "game/Runner/Destroy/PartMesh.h"

#include <string>

using engine::Vector2;
using engine::Vector3;

namespace {

/// Where the ray from `from` towards `to` meets the plane, and how far along from → to that is (0..1).
struct CutPoint {
    Vector3 point;
    float factor;
};

// Going from (0, 0, 0) to (4, 0, 0) through the plane x = 1 gives distance 1, point (1, 0, 0) and
// factor 1 / 4 = 0.25.
CutPoint Cut(const Plane& plane, Vector3 from, Vector3 to) {
    const Vector3 dir = (to - from).Normalized();
    // The distance is taken as it comes out, even zero or negative from rounding next to the plane.
    const float t = plane.Raycast(from, dir);
    return {from + dir * t, engine::Mathf::Clamp01(t / (to - from).Magnitude())};
}

Vector2 Blend(Vector2 a, Vector2 b, float t) { return a + (b - a) * t; }

size_t IndexCount(const std::vector<std::vector<int>>& lists) {
    size_t n = 0;
    for (const auto& list : lists)
        n += list.size();
    return n;
}

} // namespace

MeshDestroy::MeshDestroy() = default;
MeshDestroy::~MeshDestroy() = default;

void MeshDestroy::Fields(engine::FieldVisitor& v) {
    BR_FIELD(v, CutCascades);
    BR_FIELD(v, ExplodeForce);
}

void MeshDestroy::DestroyMesh() {
    const std::string where = "MeshDestroy on '" + gameObject().name() + "'";
    engine::MeshFilter* filter = GetComponent<engine::MeshFilter>();
    const std::shared_ptr<engine::Mesh> mesh = filter ? filter->mesh() : nullptr;
    if (!mesh) {
        engine::Log::Error(where + ": no MeshFilter with a mesh to cut; the object is left whole");
        return;
    }
    if (!GetComponent<engine::MeshRenderer>()) {
        engine::Log::Error(where + ": no MeshRenderer whose materials the parts could copy; the object is left whole");
        return;
    }
    // FromMesh copies these bounds and the first plane is placed by them, so they have to fit the
    // current vertices.
    mesh->RecalculateBounds();

    std::vector<PartMesh> parts;
    parts.push_back(PartMesh::FromMesh(*mesh));
    // One check is enough: later parts are built by AddTriangle, which adds vertices, normals,
    // texture coordinates and indices in matching threes.
    if (const std::string problem = parts.front().Problem(); !problem.empty()) {
        engine::Log::Error(where + ": cannot cut mesh '" + mesh->name() + "': " + problem +
                           "; the object is left whole");
        return;
    }
    int cascades = CutCascades;
    if (cascades > k_MaxCutCascades) {
        engine::Log::Error(where + ": CutCascades " + std::to_string(cascades) + " is more than " +
                           std::to_string(k_MaxCutCascades) + "; cutting " + std::to_string(k_MaxCutCascades) +
                           " times");
        cascades = k_MaxCutCascades;
    }

    std::vector<PartMesh> next;
    // With CutCascades at zero or below no cut is made, and the whole mesh still becomes one new
    // piece.
    for (int cascade = 0; cascade < cascades; ++cascade) {
        next.reserve(parts.size() * 2);
        for (const PartMesh& part : parts) {
            engine::Bounds box = part.Bounds;
            // The widened box lets the plane's point fall outside the part, so a side can get no
            // triangles; it stays in the list as an empty part.
            box.extents += Vector3::One() * 0.25f;
            const Vector3 min = box.min(), max = box.max();
            const Vector3 direction = engine::Random::onUnitSphere();
            const float x = engine::Random::Range(min.x, max.x);
            const float y = engine::Random::Range(min.y, max.y);
            const float z = engine::Random::Range(min.z, max.z);
            const Plane plane(direction, Vector3{x, y, z});
            next.push_back(GenerateMesh(part, plane, true));
            next.push_back(GenerateMesh(part, plane, false));
        }
        parts.swap(next);
        next.clear();
    }

    const Vector3 origin = transform().position();
    for (PartMesh& part : parts) {
        // This has to come before the push, as it sets part.GameObject and swaps part.Bounds for
        // the new mesh's box. A centre of (0, 2, 0) with ExplodeForce 50 then gives a force of (0,
        // 100, 0).
        part.MakeGameobject(*this);
        // The box centre is in mesh coordinates but pushes as a world vector, from this object's position.
        if (engine::GameObject* piece = part.GameObject.Get())
            if (auto* body = piece->GetComponent<engine::Rigidbody>())
                body->AddForceAtPosition(part.Bounds.center * ExplodeForce, origin, engine::ForceMode::Force);
    }
    engine::Object::Destroy(&gameObject());
}

MeshDestroy::PartMesh MeshDestroy::GenerateMesh(const PartMesh& original, const Plane& plane, bool left) {
    PartMesh part;
    // Room for every source triangle plus a split and a cap for a few of them: one allocation per list.
    const size_t sourceTriangles = IndexCount(original.Triangles) / 3;
    part.Reserve(sourceTriangles + sourceTriangles / 8 + 8, original.Triangles.size());

    // The cap faces away from the kept side: the left part lies on the positive side, so its cap
    // looks along -normal.
    const Vector3 capNormal = left ? -plane.normal : plane.normal;
    const std::vector<Vector3>& positions = original.Vertices;
    const std::vector<Vector3>& normals = original.Normals;
    const std::vector<Vector2>& uvs = original.UV;

    for (size_t i = 0; i < original.Triangles.size(); ++i) {
        const int subMesh = static_cast<int>(i);
        const std::vector<int>& list = original.Triangles[i];
        // Each sub-mesh starts its own fan; a hub left over from the previous one would stretch
        // this cap to a point on another sub-mesh's cut.
        edgeSet = false;
        for (size_t j = 0; j + 2 < list.size(); j += 3) {
            const int corner[3] = {list[j], list[j + 1], list[j + 2]};
            bool inside[3];
            int insideCount = 0;
            for (int k = 0; k < 3; ++k) {
                inside[k] = plane.GetSide(positions[static_cast<size_t>(corner[k])]) == left;
                insideCount += inside[k] ? 1 : 0;
            }
            if (insideCount == 0) continue;
            if (insideCount == 3) {
                const size_t a = static_cast<size_t>(corner[0]), b = static_cast<size_t>(corner[1]),
                             c = static_cast<size_t>(corner[2]);
                part.AddTriangle(subMesh, positions[a], positions[b], positions[c], normals[a], normals[b], normals[c],
                                 uvs[a], uvs[b], uvs[c]);
                continue;
            }

            // The lone corner is the one on the other side from the remaining two.
            const int s = inside[1] == inside[2] ? 0 : (inside[0] == inside[2] ? 1 : 2);
            // Taking the corners in cyclic order from the lone one keeps the winding. With inside
            // = {true, false, true}, s is 1 and p, q, r are corners 1, 2 and 0.
            const size_t p = static_cast<size_t>(corner[s]);
            const size_t q = static_cast<size_t>(corner[(s + 1) % 3]);
            const size_t r = static_cast<size_t>(corner[(s + 2) % 3]);

            // The call for the other side finds the same lone corner, since flipping all three
            // flags leaves their equalities unchanged, so both halves get identical cut points and
            // meet without a gap.
            const CutPoint x = Cut(plane, positions[p], positions[q]);
            const CutPoint y = Cut(plane, positions[p], positions[r]);
            const Vector2 uvX = Blend(uvs[p], uvs[q], x.factor);
            const Vector2 uvY = Blend(uvs[p], uvs[r], y.factor);
            // Blended normals stay as they come out, not made unit length.
            const Vector3 normalX = Vector3::Lerp(normals[p], normals[q], x.factor);
            const Vector3 normalY = Vector3::Lerp(normals[p], normals[r], y.factor);

            AddEdge(subMesh, part, capNormal, x.point, y.point, uvX, uvY);

            if (insideCount == 1) {
                part.AddTriangle(subMesh, positions[p], x.point, y.point, normals[p], normalX, normalY, uvs[p], uvX,
                                 uvY);
            } else {
                // Two kept corners leave the quad x, q, r, y, which is split along the line from x
                // to r.
                part.AddTriangle(subMesh, x.point, positions[q], positions[r], normalX, normals[q], normals[r], uvX,
                                 uvs[q], uvs[r]);
                part.AddTriangle(subMesh, x.point, positions[r], y.point, normalX, normals[r], normalY, uvX, uvs[r],
                                 uvY);
            }
        }
    }
    // The lists only collect; the arrays are the part from here on.
    part.FillArrays();
    return part;
}

// The first segment only gives the hub; each later one adds a triangle from the hub to its two
// ends. A square outline arriving as A-B, B-C, C-D, D-A makes ABC, ACD and a flat ADA, which fills
// the square.
void MeshDestroy::AddEdge(int subMesh, PartMesh& partMesh, Vector3 normal, Vector3 vertex1, Vector3 vertex2,
                          Vector2 uv1, Vector2 uv2) {
    if (!edgeSet) {
        edgeSet = true;
        edgeVertex = vertex1;
        edgeUV = uv1;
        return;
    }
    // The plane through the three points shows which way this order faces; if that is against the
    // normal, the two cut points trade places.
    edgePlane = Plane(edgeVertex, vertex1, vertex2);
    if (edgePlane.GetSide(edgeVertex + normal))
        partMesh.AddTriangle(subMesh, edgeVertex, vertex1, vertex2, normal, normal, normal, edgeUV, uv1, uv2);
    else
        partMesh.AddTriangle(subMesh, edgeVertex, vertex2, vertex1, normal, normal, normal, edgeUV, uv1, uv2);
}
