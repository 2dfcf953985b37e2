#pragma once

namespace engine {
class Object;
}

namespace RizevOderer::Runner {

/// How level building removes what it replaces.
class LevelObjects {
  public:
    /// At the end of the frame during play; at once while a level is edited (no frame ends there).
    static void Destroy(engine::Object* obj);
};

} // namespace RizevOderer::Runner
