/*
 * Draws a world by turning each camera into a culled RenderQueue, batching it and handing it to
 * GlRenderer. Renderers, cameras and lights are tracked in lists, so a frame need not search the
 * world. The output supplies the GL context and must be made current before any GL call, so
 * rendering, pixel reads and destruction start with that. One queue and one batcher are reused for
 * all cameras, which makes their contents valid only until the next camera is built. Overlay hooks
 * run once per frame, after the last camera.
 */
#include "engine/render/RenderSystem.h"

#include "engine/core/Log.h"
#include "engine/core/Transform.h"
#include "engine/core/World.h"
#include "engine/render/Camera.h"
#include "engine/render/GraphicsOutput.h"
#include "engine/render/Light.h"
#include "engine/render/PngWriter.h"
#include "engine/render/QualitySettings.h"
#include "engine/render/Renderer.h"

#include <algorithm>
#include <array>

namespace engine {

namespace {

/// The six planes of a view-projection as (normal, distance); a point p is inside when n.p + d >= 0.
std::array<glm::vec4, 6> FrustumPlanes(const glm::mat4& m) {
    // glm indexes by column first, so each vector here gathers one row of the matrix. A clip
    // coordinate is the dot product of its row with the point.
    glm::vec4 r0{m[0][0], m[1][0], m[2][0], m[3][0]};
    glm::vec4 r1{m[0][1], m[1][1], m[2][1], m[3][1]};
    glm::vec4 r2{m[0][2], m[1][2], m[2][2], m[3][2]};
    glm::vec4 r3{m[0][3], m[1][3], m[2][3], m[3][3]};
    // Inside means -w <= x, y, z <= w, and each half of that gives one plane: x >= -w becomes (r3
    // + r0).p >= 0. The planes are not normalised, which is fine because only the sign of the
    // result is tested.
    return {r3 + r0, r3 - r0, r3 + r1, r3 - r1, r3 + r2, r3 - r2};
}

bool Visible(const std::array<glm::vec4, 6>& planes, const Bounds& b) {
    for (const glm::vec4& p : planes) {
        float d = p.x * b.center.x + p.y * b.center.y + p.z * b.center.z + p.w;
        // This is the box's reach along the plane normal. With normal (1, 0, 0) and distance 5, a
        // centre at x = -6 gives d = -1: an x extent of 2 keeps the box, while 0.5 rejects it.
        float r = std::fabs(p.x) * b.extents.x + std::fabs(p.y) * b.extents.y + std::fabs(p.z) * b.extents.z;
        if (d + r < 0.0f) return false;
    }
    // The test is conservative: a box near a frustum corner can pass although it lies outside, but
    // a box that touches the frustum is not rejected.
    return true;
}

FrameView MakeView(const Camera& c, float aspect) {
    FrameView v;
    v.view = c.ViewMatrix();
    v.projection = c.ProjectionMatrix(aspect);
    v.position = c.transform().position();
    v.forward = c.transform().forward();
    v.clearFlags = c.clearFlags;
    v.background = c.backgroundColor;
    v.skyTop = c.skyTopColor;
    v.skyHorizon = c.skyHorizonColor;
    v.fog = c.fog;
    v.fogColor = c.fogColor;
    v.fogStart = c.fogStart;
    v.fogEnd = c.fogEnd;
    return v;
}

FrameLight MakeLight(const Light* l) {
    FrameLight f;
    // Without a light the frame uses the default values of FrameLight.
    if (!l) return f;
    f.direction = l->direction();
    f.color = l->color;
    f.intensity = l->intensity;
    f.shadows = l->shadows;
    f.shadowStrength = l->shadowStrength;
    f.ambientSky = l->ambientSkyColor;
    f.ambientGround = l->ambientGroundColor;
    return f;
}

} // namespace

RenderSystem::RenderSystem() = default;

RenderSystem::~RenderSystem() {
    // GL objects go before the context that holds them.
    if (m_Output) m_Output->MakeCurrent();
    m_Gl.reset();
    m_Output.reset();
}

bool RenderSystem::AttachOutput(std::unique_ptr<GraphicsOutput> output) {
    if (!output || !output->MakeCurrent()) {
        Log::Error("Renderer: the graphics output cannot be used");
        return false;
    }
    auto gl = std::make_unique<GlRenderer>();
    if (!gl->Init()) {
        Log::Error("Renderer: OpenGL ES 3.0 programs could not be built; nothing will be drawn");
        return false;
    }
    // The members are set only after both steps have succeeded, so a non-null m_Gl implies an
    // m_Output. On failure the local renderer is destroyed before the output that it was using.
    m_Output = std::move(output);
    m_Gl = std::move(gl);
    return true;
}

void RenderSystem::BuildQueue(World& world, const Camera& camera, float aspect, RenderQueue& queue) {
    queue.Clear();
    // The product applies the view first and then the projection, so the planes come out in world
    // space and can be tested against world bounds directly.
    auto planes = FrustumPlanes(camera.ProjectionMatrix(aspect) * camera.ViewMatrix());
    auto submit = [&](Renderer& r) {
        if (r.isVisible() && Visible(planes, r.bounds())) r.Submit(queue);
    };
    if (RenderSystem* rs = world.GetSystem<RenderSystem>()) {
        // The tracked list is the fast path; a world without this system is searched instead.
        rs->m_Renderers.ForEach(world, submit);
    } else {
        for (Renderer* r : world.FindObjectsOfType<Renderer>())
            submit(*r);
    }
}

void RenderSystem::Render(World& world) {
    if (!m_Gl || !m_Drawing) return;
    if (!m_Output->MakeCurrent()) return;
    int w = m_Output->width(), h = m_Output->height();
    if (w < 1 || h < 1) return; // a minimised window has no drawable
    world.SetScreenSize(w, h);
    float aspect = static_cast<float>(w) / static_cast<float>(h);

    m_Gl->BeginFrame(w, h, m_Output->framebuffer(), QualitySettings::current(),
                     static_cast<float>(world.unscaledTime()), world.frameCount());
    std::vector<Camera*> cameras;
    m_Cameras.ForEach(world, [&](Camera& c) { cameras.push_back(&c); });
    // Lower depths draw first, and the stable sort keeps cameras of equal depth in the order the
    // list gave them.
    std::stable_sort(cameras.begin(), cameras.end(), [](Camera* a, Camera* b) { return a->depth < b->depth; });
    FrameLight light = MakeLight(Light::main());
    // Without a camera the frame still shows something calm rather than black.
    if (cameras.empty()) m_Gl->ClearView(Color::Hex(0x5bb8f0));
    for (Camera* c : cameras) {
        // Culling depends on the camera, so the queue is rebuilt for each one, and the batches
        // must be rebuilt from it before drawing.
        BuildQueue(world, *c, aspect, m_Queue);
        FrameView view = MakeView(*c, aspect);
        m_Batcher.Build(m_Queue, view.position);
        m_Gl->DrawCamera(view, light, m_Queue, m_Batcher);
    }
    m_Gl->EndFrame();
    for (auto& hook : m_Overlays)
        hook(*this);
    // The stats are copied after the hooks, which can still draw through m_Gl.
    m_Stats = m_Gl->stats();
    ++m_FramesDrawn;
}

void RenderSystem::DrawOverlay(const std::vector<OverlayVertex>& triangles, const Texture* texture) {
    if (m_Gl) m_Gl->DrawOverlay(triangles, texture);
}

void RenderSystem::Shutdown(World&) {
    // Only hooks and tracked components are dropped here; the GL renderer and its output live on
    // until the destructor.
    m_Overlays.clear();
    m_Renderers.Clear();
    m_Cameras.Clear();
    m_Lights.Clear();
}

bool RenderSystem::ReadPixels(std::vector<uint8_t>& rgba, int& width, int& height) {
    if (!m_Gl || !m_Output->MakeCurrent()) return false;
    width = m_Output->width();
    height = m_Output->height();
    rgba.assign(static_cast<size_t>(width) * static_cast<size_t>(height) * 4u, 0);
    glBindFramebuffer(GL_READ_FRAMEBUFFER, m_Output->framebuffer());
    // Rows are packed without padding, to match the buffer of 4 bytes per pixel: 640 x 480 needs
    // 1,228,800 bytes.
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    glReadPixels(0, 0, width, height, GL_RGBA, GL_UNSIGNED_BYTE, rgba.data());
    glBindFramebuffer(GL_READ_FRAMEBUFFER, 0);
    return true;
}

bool RenderSystem::SaveScreenshot(const std::string& path) {
    std::vector<uint8_t> rgba;
    int w = 0, h = 0;
    if (!ReadPixels(rgba, w, h)) {
        Log::Error("Screenshot '" + path + "': nothing is being drawn (no graphics output)");
        return false;
    }
    // The picture is opaque whatever blending left in the alpha channel.
    for (size_t i = 3; i < rgba.size(); i += 4)
        rgba[i] = 255;
    return PngWriter::Write(path, w, h, rgba);
}

} // namespace engine
