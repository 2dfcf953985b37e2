#pragma once
#include "engine/core/Color.h"
#include "engine/core/Vector2.h"
#include "engine/core/Vector3.h"
#include "engine/render/Camera.h"
#include "engine/render/FrameTargets.h"
#include "engine/render/GpuMeshCache.h"
#include "engine/render/GpuTextureCache.h"
#include "engine/render/QualityLevel.h"
#include "engine/render/ShaderProgram.h"
#include "engine/render/ShadowMap.h"

#include <GLES3/gl3.h>
#include <glm/mat4x4.hpp>

#include <map>
#include <memory>
#include <vector>

namespace engine {

class DrawBatcher;
class RenderQueue;
class Texture;
struct MeshBatch;

/// One camera's view of the frame, copied out of the Camera component.
struct FrameView {
    glm::mat4 view{1.0f};
    glm::mat4 projection{1.0f};
    Vector3 position;
    Vector3 forward{0, 0, 1};
    CameraClearFlags clearFlags = CameraClearFlags::Skybox;
    Color background;
    Color skyTop;
    Color skyHorizon;
    bool fog = false;
    Color fogColor;
    float fogStart = 0.0f;
    float fogEnd = 1.0f;
};

/// The sun and ambient light of the frame (a dim default when the scene has no light).
struct FrameLight {
    Vector3 direction{0.3f, -0.8f, 0.5f};
    Color color{1, 1, 1, 1};
    float intensity = 0.85f;
    bool shadows = false;
    float shadowStrength = 0.65f;
    Color ambientSky{0.43f, 0.48f, 0.55f, 1};
    Color ambientGround{0.31f, 0.29f, 0.27f, 1};
};

/// A screen-space vertex for overlays (UI): pixels from the bottom left.
struct OverlayVertex {
    Vector2 position;
    Vector2 uv;
    Color color;
};

/// Draw counts of the last frame.
struct RenderStats {
    int drawCalls = 0;
    int shadowDrawCalls = 0;
    int instances = 0;
    int triangles = 0;
};

/// Draws frames with OpenGL ES 3.0 into an output framebuffer: shadow pass, sky, instanced meshes,
/// transparent meshes, particles, lines, bloom, then the scaled-up composite and any overlays.
/// Needs a current GL context for its whole life.
class GlRenderer {
  public:
    GlRenderer();
    ~GlRenderer();
    GlRenderer(const GlRenderer&) = delete;
    GlRenderer& operator=(const GlRenderer&) = delete;

    /// Compiles the programs; false (with an error-log line) when the driver refuses one.
    bool Init();

    void BeginFrame(int outWidth, int outHeight, GLuint outFramebuffer, const QualityLevel& quality, float time,
                    long long frame);
    void DrawCamera(const FrameView& view, const FrameLight& light, const RenderQueue& queue,
                    const DrawBatcher& batches);
    /// Clears the 3D view to a colour (a frame without any camera).
    void ClearView(Color c);
    /// Composites the 3D view (with bloom) into the output framebuffer.
    void EndFrame();
    /// Draws triangles in screen pixels over the output (after EndFrame), alpha blended.
    void DrawOverlay(const std::vector<OverlayVertex>& triangles, const Texture* texture);

    const RenderStats& stats() const { return m_Stats; }

  private:
    enum Variant { k_Skinned = 1, k_Water = 2, k_ShadowPass = 4 };
    ShaderProgram* MeshProgram(int variant);
    void SetFrameUniforms(ShaderProgram& p, const FrameView& v, const FrameLight& l, bool shadowPass);
    void DrawMeshBatches(const std::vector<MeshBatch>& batches, const FrameView& v, const FrameLight& l,
                         bool shadowPass);
    void DrawShadows(const FrameView& v, const FrameLight& l, const DrawBatcher& batches);
    void DrawSky(const FrameView& v, const FrameLight& l);
    void DrawParticles(const FrameView& v, const RenderQueue& queue);
    void DrawLines(const FrameView& v, const RenderQueue& queue);
    void SetFogUniforms(ShaderProgram& p, const FrameView& v);
    void UploadBones(const RenderQueue& queue);
    void UploadDynamic(const void* vertices, size_t vertexBytes, size_t quadCount);
    void BindTexture(ShaderProgram& p, const Texture* texture, int unit);
    void Fullscreen();
    void Bloom();

    bool m_Ready = false;
    std::map<int, std::unique_ptr<ShaderProgram>> m_MeshPrograms;
    ShaderProgram m_Sky, m_Particles, m_Lines, m_BloomExtract, m_Blur, m_Composite, m_Overlay;
    GpuMeshCache m_Meshes;
    GpuTextureCache m_Textures;
    FrameTargets m_Targets;
    ShadowMap m_Shadow;
    bool m_ShadowReady = false;

    GLuint m_InstanceBuffer = 0;
    GLuint m_BoneTexture = 0;
    GLuint m_WhiteTexture = 0;
    GLuint m_FullscreenVao = 0, m_FullscreenVbo = 0;
    GLuint m_DynamicVao = 0, m_DynamicVbo = 0, m_QuadIndices = 0;
    size_t m_QuadIndexCapacity = 0;
    GLuint m_OverlayVao = 0, m_OverlayVbo = 0;

    int m_OutWidth = 1, m_OutHeight = 1;
    GLuint m_OutFramebuffer = 0;
    QualityLevel m_Quality;
    float m_Time = 0.0f;
    long long m_Frame = 0;
    RenderStats m_Stats;
    std::vector<float> m_Scratch;
    std::vector<Vector3> m_Sides;
};

} // namespace engine
