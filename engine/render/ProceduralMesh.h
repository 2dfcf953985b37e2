#pragma once
#include "engine/core/Vector3.h"
#include "engine/render/Mesh.h"
#include "engine/render/ProceduralShape.h"

#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace engine {

class FieldVisitor;

/// A mesh asset described in data and built when it loads, e.g. `content/meshes/Capsule.json`:
/// {"type": "ProceduralMesh", "shape": "Capsule", "radius": 0.5, "height": 2}, or one a registered
/// recipe builds: {"type": "ProceduralMesh", "recipe": "Name"} (a game registers its own meshes by
/// name). Loaded once per world by the asset registry, so every object that names the file shares one mesh.
class ProceduralMesh : public Mesh {
  public:
    using Recipe = std::function<std::shared_ptr<Mesh>()>;

    /// A registered recipe's name; when set, `shape` and its sizes are not used.
    std::string recipe;
    ProceduralShape shape = ProceduralShape::Box;
    /// Box size; a plane uses x (width) and z (depth).
    Vector3 size = Vector3::One();
    float radius = 0.5f;
    float height = 2.0f;
    /// Around the axis (sphere, capsule, cylinder) or across a plane's width.
    int segments = 16;
    /// Pole to pole (sphere), per cap (capsule), or along a plane's depth.
    int rings = 8;

    void Fields(FieldVisitor& v);
    /// Rebuilds the geometry from the settings (the registry calls it after loading). An unknown
    /// recipe leaves the mesh empty, with an error line naming it.
    void OnLoaded();

    /// Adds (or replaces) the mesh recipe of that name.
    static void Register(const std::string& name, Recipe make);
    /// Every registered recipe name, sorted.
    static std::vector<std::string> RecipeNames();
};

} // namespace engine
