#pragma once
#include <memory>

namespace engine {

class Mesh;

/// Builds the humanoid figure: a rounded low-poly humanoid (capsule body and limbs, sphere head) as one
/// skinned mesh over HumanoidSkeleton, four bone weights per vertex. About 1.8 units tall with its
/// feet on y = 0, facing +z; each part follows one bone except the torso, which bends with the spine.
class HumanoidFigure {
  public:
    /// Sub-mesh 0: body in the figure's main colour (the first material, which game code recolours).
    static constexpr int k_BodySubMesh = 0;
    /// Sub-mesh 1: gloves, shoes, belt and headband (the second colour, gold on a game's hero, say).
    static constexpr int k_AccentSubMesh = 1;
    /// Sub-mesh 2: the eyes (a dark colour).
    static constexpr int k_DetailSubMesh = 2;
    static constexpr int k_SubMeshCount = 3;

    static std::shared_ptr<Mesh> BuildMesh();
};

} // namespace engine
