/*
 * Builds the humanoid figure as one skinned mesh out of spheres, capsules and cylinders at fixed
 * places. Part sets the builder's sub-mesh, skin and transform and then emits one shape; AddSide
 * uses it for the limbs of one side. Those pieces each follow a single bone. The torso is the
 * exception: BuildMesh emits it directly and then gives each of its vertices a blended skin from
 * TorsoSkin.
 */
#include "engine/render/HumanoidFigure.h"

#include "engine/core/Mathf.h"
#include "engine/render/HumanoidBone.h"
#include "engine/render/Mesh.h"
#include "engine/render/MeshBuilder.h"

#include <glm/gtc/matrix_transform.hpp>

#include <functional>

namespace engine {

namespace {

// The three spare slots name bone 0 but have weight 0, so they add nothing.
MeshBuilder::Skin Rigid(HumanoidBone b) {
    MeshBuilder::Skin s;
    s.bones = {static_cast<uint8_t>(BoneIndex(b)), 0, 0, 0};
    s.weights = {1.0f, 0.0f, 0.0f, 0.0f};
    return s;
}

// Scales about the shape's own origin and then moves it, so the scale does not affect `at`.
glm::mat4 Place(Vector3 at, Vector3 scale = Vector3::One()) {
    return glm::scale(glm::translate(glm::mat4(1.0f), {at.x, at.y, at.z}), {scale.x, scale.y, scale.z});
}

/// Adds one shape in a sub-mesh, placed by `m`, skinned to one bone.
void Part(MeshBuilder& b, int subMesh, HumanoidBone bone, const glm::mat4& m,
          const std::function<void(MeshBuilder&)>& shape) {
    // All three are set before the callback runs, as the callbacks give only a shape's size and
    // detail.
    b.SetSubMesh(subMesh);
    b.SetSkin(Rigid(bone));
    b.SetTransform(m);
    shape(b);
}

/// The torso bends over hips, spine and chest: weights change smoothly with height.
MeshBuilder::Skin TorsoSkin(float y) {
    struct Key {
        float y;
        HumanoidBone bone;
    };
    const Key keys[3] = {{1.00f, HumanoidBone::Hips}, {1.16f, HumanoidBone::Spine}, {1.36f, HumanoidBone::Chest}};
    // Heights outside the keys follow one bone. Between them the weights are linear: y = 1.08
    // gives t = 0.08 / 0.16 = 0.5, half hips and half spine; y = 1.31 gives t = 0.75, a quarter
    // spine and the rest chest.
    if (y <= keys[0].y) return Rigid(keys[0].bone);
    for (int k = 0; k < 2; ++k)
        if (y <= keys[k + 1].y) {
            float t = (y - keys[k].y) / (keys[k + 1].y - keys[k].y);
            MeshBuilder::Skin s;
            s.bones = {static_cast<uint8_t>(BoneIndex(keys[k].bone)), static_cast<uint8_t>(BoneIndex(keys[k + 1].bone)),
                       0, 0};
            s.weights = {1.0f - t, t, 0.0f, 0.0f};
            return s;
        }
    return Rigid(keys[2].bone);
}

// `side` is -1 for left and 1 for right; it picks the bones and mirrors the x offsets.
void AddSide(MeshBuilder& b, float side) {
    const bool left = side < 0.0f;
    const HumanoidBone upperArm = left ? HumanoidBone::UpperArmL : HumanoidBone::UpperArmR;
    const HumanoidBone lowerArm = left ? HumanoidBone::LowerArmL : HumanoidBone::LowerArmR;
    const HumanoidBone hand = left ? HumanoidBone::HandL : HumanoidBone::HandR;
    const HumanoidBone upperLeg = left ? HumanoidBone::UpperLegL : HumanoidBone::UpperLegR;
    const HumanoidBone lowerLeg = left ? HumanoidBone::LowerLegL : HumanoidBone::LowerLegR;
    const HumanoidBone foot = left ? HumanoidBone::FootL : HumanoidBone::FootR;
    const int body = HumanoidFigure::k_BodySubMesh, accent = HumanoidFigure::k_AccentSubMesh;

    Part(b, body, upperArm, Place({side * 0.265f, 1.41f, 0.0f}), [](MeshBuilder& m) { m.AddSphere(0.095f, 10, 6); });
    Part(b, body, upperArm, Place({side * 0.27f, 1.29f, 0.0f}),
         [](MeshBuilder& m) { m.AddCapsule(0.075f, 0.36f, 10, 3); });
    Part(b, body, lowerArm, Place({side * 0.285f, 1.03f, 0.0f}),
         [](MeshBuilder& m) { m.AddCapsule(0.066f, 0.30f, 10, 3); });
    Part(b, accent, hand, Place({side * 0.29f, 0.84f, 0.01f}, {0.9f, 1.0f, 1.0f}),
         [](MeshBuilder& m) { m.AddSphere(0.082f, 10, 6); });
    Part(b, body, upperLeg, Place({side * 0.11f, 0.70f, 0.0f}),
         [](MeshBuilder& m) { m.AddCapsule(0.097f, 0.50f, 10, 3); });
    Part(b, body, lowerLeg, Place({side * 0.11f, 0.31f, 0.0f}),
         [](MeshBuilder& m) { m.AddCapsule(0.082f, 0.44f, 10, 3); });
    // The shoe is a capsule lying along z, its sole on the ground, toes forward.
    glm::mat4 shoe =
        glm::rotate(Place({side * 0.11f, 0.068f, 0.045f}, {1.15f, 1.0f, 1.0f}), Mathf::PI * 0.5f, {1, 0, 0});
    // The quarter turn applies before the scale and move, tipping the capsule from y to z. Its
    // radius equals the centre height of 0.068, so the lowest point is at y = 0.
    Part(b, accent, foot, shoe, [](MeshBuilder& m) { m.AddCapsule(0.068f, 0.28f, 10, 3); });
}

} // namespace

std::shared_ptr<Mesh> HumanoidFigure::BuildMesh() {
    MeshBuilder b(k_SubMeshCount);

    Part(b, k_BodySubMesh, HumanoidBone::Hips, Place({0, 0.93f, 0}, {1.0f, 0.68f, 0.74f}),
         [](MeshBuilder& m) { m.AddSphere(0.19f, 12, 8); });
    // Torso: a capsule widened across the shoulders, bending with the spine.
    {
        b.SetSubMesh(k_BodySubMesh);
        // Only a starting value: the loop below replaces it for every vertex of the capsule.
        b.SetSkin(Rigid(HumanoidBone::Chest));
        b.SetTransform(Place({0, 1.24f, 0}, {1.12f, 1.0f, 0.78f}));
        // Taken before the capsule is added, so the loop leaves earlier pieces with their own
        // skin.
        auto first = static_cast<uint32_t>(b.vertexCount());
        b.AddCapsule(0.2f, 0.56f, 12, 4);
        for (auto i = first; i < b.vertexCount(); ++i)
            b.SetVertexSkin(i, TorsoSkin(b.position(i).y));
    }
    Part(b, k_AccentSubMesh, HumanoidBone::Hips, Place({0, 1.0f, 0}, {1.14f, 1.0f, 0.82f}),
         [](MeshBuilder& m) { m.AddCylinder(0.2f, 0.07f, 12); });
    Part(b, k_BodySubMesh, HumanoidBone::Head, Place({0, 1.52f, 0}),
         [](MeshBuilder& m) { m.AddCylinder(0.065f, 0.12f, 8); });
    Part(b, k_BodySubMesh, HumanoidBone::Head, Place({0, 1.62f, 0.01f}),
         [](MeshBuilder& m) { m.AddSphere(0.19f, 14, 10); });
    // At 0.08 above the head's centre, a sphere of radius 0.19 is about 0.172 wide from the axis,
    // so this 0.182 band stands out by about 0.01.
    Part(b, k_AccentSubMesh, HumanoidBone::Head, Place({0, 1.70f, 0.01f}),
         [](MeshBuilder& m) { m.AddCylinder(0.182f, 0.055f, 14); });
    // The z scale halves the 0.03 radius, so each ball spans z 0.163 to 0.193. The head's surface
    // there is near 0.185, which leaves a shallow bump showing.
    for (float side : {-1.0f, 1.0f})
        Part(b, k_DetailSubMesh, HumanoidBone::Head, Place({side * 0.07f, 1.645f, 0.178f}, {1.0f, 1.3f, 0.5f}),
             [](MeshBuilder& m) { m.AddSphere(0.03f, 8, 5); });
    AddSide(b, -1.0f);
    AddSide(b, 1.0f);

    auto mesh = b.Build();
    mesh->SetName("HumanoidFigure");
    return mesh;
}

} // namespace engine
