#pragma once

/// The game's own meshes, built by the engine's procedural mechanisms and named for mesh files
/// (`{"type": "ProceduralMesh", "recipe": "Runner"}`): "Runner", the runners' skinned figure.
class GameMeshes {
  public:
    /// Registers every mesh recipe with the engine.
    static void Register();
};
