#pragma once
#include "engine/core/EnabledComponents.h"
#include "engine/core/EngineSystem.h"
#include "engine/render/Camera.h"
#include "engine/render/DrawBatcher.h"
#include "engine/render/GlRenderer.h"
#include "engine/render/GraphicsOutput.h"
#include "engine/render/Light.h"
#include "engine/render/RenderQueue.h"
#include "engine/render/Renderer.h"

#include <glm/mat4x4.hpp>

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace engine {

class Texture;
class World;

/// Draws the world's cameras in frame step 7. Without a graphics output (headless runs without
/// pictures) it draws nothing and costs nothing.
class RenderSystem : public EngineSystem {
  public:
    RenderSystem();
    ~RenderSystem() override;

    /// Takes the window or off-screen output and sets up GL on it; false (with an error-log line)
    /// when the renderer cannot start there, in which case the system stays without output.
    bool AttachOutput(std::unique_ptr<GraphicsOutput> output);
    GraphicsOutput* output() const { return m_Output.get(); }
    bool hasOutput() const { return m_Gl != nullptr; }

    /// Whether frames are drawn (on by default). Headless runs turn it on only for frames they save.
    void SetDrawing(bool on) { m_Drawing = on; }
    bool drawing() const { return m_Drawing; }

    void Render(World& world) override;
    void Shutdown(World& world) override;

    /// Hooks that draw over the finished 3D view in the same frame (the UI's canvases).
    /// They run after the cameras, in the order added.
    using OverlayHook = std::function<void(RenderSystem&)>;
    void AddOverlay(OverlayHook hook) { m_Overlays.push_back(std::move(hook)); }
    /// Triangles in screen pixels (origin bottom left); only valid inside an overlay hook.
    void DrawOverlay(const std::vector<OverlayVertex>& triangles, const Texture* texture);

    /// The visible renderers of the world as the camera sees them, in the queue (cleared first).
    static void BuildQueue(World& world, const Camera& camera, float aspect, RenderQueue& queue);

    /// Called by renderers and cameras as they are enabled and disabled: a frame walks these lists,
    /// in creation order, instead of the world.
    void Track(Renderer& r) { m_Renderers.Add(r); }
    void Untrack(Renderer& r) { m_Renderers.Remove(r); }
    void Track(Camera& c) { m_Cameras.Add(c); }
    void Untrack(Camera& c) { m_Cameras.Remove(c); }
    template <class F> void ForEachCamera(World& world, F&& f) { m_Cameras.ForEach(world, f); }
    void Track(Light& l) { m_Lights.Add(l); }
    void Untrack(Light& l) { m_Lights.Remove(l); }
    /// The first enabled light in creation order (the sun), or null.
    Light* FirstLight(World& world) {
        Light* first = nullptr;
        m_Lights.ForEach(world, [&](Light& l) {
            if (!first) first = &l;
        });
        return first;
    }

    /// Reads the last finished frame (rows bottom first). False without output.
    bool ReadPixels(std::vector<uint8_t>& rgba, int& width, int& height);
    /// Writes the last finished frame as a PNG. False (with an error-log line) on failure.
    bool SaveScreenshot(const std::string& path);

    const RenderStats& stats() const { return m_Stats; }
    /// Frames actually drawn.
    long long framesDrawn() const { return m_FramesDrawn; }

  private:
    EnabledComponents<Renderer> m_Renderers;
    EnabledComponents<Camera> m_Cameras;
    EnabledComponents<Light> m_Lights;
    std::unique_ptr<GraphicsOutput> m_Output;
    std::unique_ptr<GlRenderer> m_Gl;
    std::vector<OverlayHook> m_Overlays;
    RenderQueue m_Queue;
    DrawBatcher m_Batcher;
    RenderStats m_Stats;
    bool m_Drawing = true;
    long long m_FramesDrawn = 0;
};

} // namespace engine
