#pragma once
#include "engine/core/Ref.h"
#include "game/Runner/LevelDefinition.h"

#include <memory>

namespace engine {
class GameObject;
}

namespace RizevOderer::Runner {

/// Turns a level definition into scene objects: the "LevelManager" object with the placed copies, the
/// "Level Markers" and the terrain. The race and the editor's view place entries through the same
/// `PlaceEntry`, so one rule decides what each entry becomes.
class LevelBuilder {
  public:
    /// Who places: the race skips an entry it cannot build; the editor shows it so it can be fixed.
    enum class Placing { Race, Editor };

    /// One placed entry. `copy` is null when nothing was made; `unusableScale` marks an entry whose
    /// scale has a 0 or a non-finite component (the race skips it; the editor shows it unscaled).
    struct Placed {
        engine::GameObject* copy = nullptr;
        bool unusableScale = false;
    };

    /// Instantiates the entry's template at its position and rotation below `level`. A spawnable copy
    /// takes the entry's colour, then its scale, and joins the level manager on `level`; any other
    /// object keeps its template's colour and scale.
    static Placed PlaceEntry(const LevelDefinition::SpawnableObject& entry, engine::GameObject& level, Placing placing);

    /// Replaces the object in `levelGameObject` with a new "LevelManager" holding the placed objects.
    /// In editing mode it places none (the editor's view makes its own copies). Without a definition:
    /// "Invalid Level!" on the error log and nothing is built.
    static void LoadLevel(const std::shared_ptr<LevelDefinition>& levelDefinition,
                          engine::Ref<engine::GameObject>& levelGameObject);
    /// Replaces the object in `levelMarkersGameObject` with "Level Markers": the start marker at z = 0
    /// and the end marker at the level's length, each at its template's own x and y.
    static void PlaceLevelMarkers(const std::shared_ptr<LevelDefinition>& levelDefinition,
                                  engine::Ref<engine::GameObject>& levelMarkersGameObject);
    /// Replaces the object in `terrainGameObject` with the level's generated slab.
    static void CreateTerrain(const std::shared_ptr<LevelDefinition>& levelDefinition,
                              engine::Ref<engine::GameObject>& terrainGameObject);
};

} // namespace RizevOderer::Runner
