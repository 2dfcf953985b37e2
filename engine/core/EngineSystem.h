#pragma once

namespace engine {

class World;
class Component;

/// A module of the engine that takes part in the frame (input, physics, rendering, audio...).
class EngineSystem {
  public:
    virtual ~EngineSystem() = default;
    /// Frame step 1: platform events.
    virtual void BeginFrame(World&) {}
    /// Frame step 3: one physics step of `dt` seconds, after every FixedUpdate.
    virtual void FixedStep(World&, float) {}
    /// Frame step 3: the callbacks of the step just taken.
    virtual void DispatchStepEvents(World&) {}
    /// Frame step 7.
    virtual void Render(World&) {}
    /// Frame step 8, after the pending destructions.
    virtual void EndFrame(World&) {}
    /// After the application's focus or pause state changed (see World::hasFocus / paused); also
    /// while no frames run, so a system can silence itself in the background.
    virtual void ApplicationStateChanged(World&) {}
    /// Called before a scene's objects are torn down or the world shuts down.
    virtual void Shutdown(World&) {}
};

} // namespace engine
