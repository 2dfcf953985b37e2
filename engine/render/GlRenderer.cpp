/*
 * Renders the 3D view into off-screen targets, then composites it, with optional bloom, onto the
 * output framebuffer. Init must succeed first; a frame then runs BeginFrame, DrawCamera for each
 * camera, EndFrame and last DrawOverlay, since the composite pass overwrites the output. The alpha
 * of the scene target serves as a glow mask, which is why clears write alpha 0 and blending treats
 * alpha separately. Texture unit 0 holds the material texture, 1 the bones and 2 the shadow map
 * while meshes are drawn. Particles and lines share one scratch array, vertex buffer and quad
 * index buffer.
 */
#include "engine/render/GlRenderer.h"

#include "engine/core/Log.h"
#include "engine/render/DrawBatcher.h"
#include "engine/render/Material.h"
#include "engine/render/Mesh.h"
#include "engine/render/RenderQueue.h"
#include "engine/render/ShaderSources.h"
#include "engine/render/Texture.h"

#include <glm/gtc/type_ptr.hpp>

#include <algorithm>
#include <cmath>

namespace engine {

namespace {
// In texels. A bone matrix takes four, so a row holds 256 whole matrices and none is split across
// rows.
constexpr int k_BoneTextureWidth = 1024;
// Has to agree with what PushVertex appends and with the attribute offsets Init sets on
// m_DynamicVao; DrawLines also divides by it to count quads.
constexpr int k_DynamicFloats = 9; // position 3, uv 2, colour 4

// The Set overloads write to the program in use, so p.Use() has to come before them; passing p
// only serves to find the uniform's location.
void Set(ShaderProgram& p, const char* n, const glm::mat4& m) {
    glUniformMatrix4fv(p.Uniform(n), 1, GL_FALSE, glm::value_ptr(m));
}
void Set(ShaderProgram& p, const char* n, Vector3 v) { glUniform3f(p.Uniform(n), v.x, v.y, v.z); }
// Sends three components; alpha is dropped.
void Set(ShaderProgram& p, const char* n, Color c) { glUniform3f(p.Uniform(n), c.r, c.g, c.b); }
void Set(ShaderProgram& p, const char* n, float f) { glUniform1f(p.Uniform(n), f); }
void Set(ShaderProgram& p, const char* n, int i) { glUniform1i(p.Uniform(n), i); }
// Scales a light's colour by its intensity, leaving alpha as it was.
Color Scaled(Color c, float s) { return {c.r * s, c.g * s, c.b * s, c.a}; }

void PushVertex(std::vector<float>& out, Vector3 p, float u, float v, Color c) {
    out.insert(out.end(), {p.x, p.y, p.z, u, v, c.r, c.g, c.b, c.a});
}
} // namespace

GlRenderer::GlRenderer() = default;

// Needs the GL context to be current. Handles that Init never filled are 0, which GL skips.
GlRenderer::~GlRenderer() {
    GLuint buffers[] = {m_InstanceBuffer, m_FullscreenVbo, m_DynamicVbo, m_QuadIndices, m_OverlayVbo};
    glDeleteBuffers(5, buffers);
    GLuint vaos[] = {m_FullscreenVao, m_DynamicVao, m_OverlayVao};
    glDeleteVertexArrays(3, vaos);
    GLuint textures[] = {m_BoneTexture, m_WhiteTexture};
    glDeleteTextures(2, textures);
}

// Builds the programs first and returns false before creating buffers if one fails. m_Ready then
// stays false, and DrawCamera, EndFrame and DrawOverlay return at once.
bool GlRenderer::Init() {
    namespace sh = shaders;
    bool ok = m_Sky.Build("sky", sh::FullscreenVertex(), sh::SkyFragment()) &&
              m_Particles.Build("particles", sh::ParticleVertex(), sh::ParticleFragment()) &&
              m_Lines.Build("lines", sh::ParticleVertex(), sh::LineFragment()) &&
              m_BloomExtract.Build("bloom extract", sh::FullscreenVertex(), sh::BloomExtractFragment()) &&
              m_Blur.Build("blur", sh::FullscreenVertex(), sh::BlurFragment()) &&
              m_Composite.Build("composite", sh::FullscreenVertex(), sh::CompositeFragment()) &&
              m_Overlay.Build("overlay", sh::OverlayVertex(), sh::OverlayFragment());
    // Builds the common variants up front so that shader errors show at start-up. MeshProgram() is
    // called before ok is tested, so one failure does not hide the others. Skinned water is not
    // listed and is built on first use.
    for (int v : {0, int(k_Skinned), int(k_Water), int(k_ShadowPass), k_ShadowPass | k_Skinned})
        ok = MeshProgram(v) != nullptr && ok;
    if (!ok) return false;

    glGenBuffers(1, &m_InstanceBuffer);
    glGenTextures(1, &m_BoneTexture);
    glBindTexture(GL_TEXTURE_2D, m_BoneTexture);
    // The texels are matrix columns, so blending neighbours would corrupt them; 32-bit float
    // textures are also not filterable in core OpenGL ES 3.0.
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_NEAREST);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_NEAREST);

    // Bound wherever a texture is missing. At 1 x 1 a single level is the complete mipmap chain,
    // so GL's default minify filter works here.
    glGenTextures(1, &m_WhiteTexture);
    glBindTexture(GL_TEXTURE_2D, m_WhiteTexture);
    const uint8_t white[4] = {255, 255, 255, 255};
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, 1, 1, 0, GL_RGBA, GL_UNSIGNED_BYTE, white);

    // One oversized triangle instead of a quad: its long edge runs from (3, -1) to (-1, 3) through
    // (1, 1), so it covers the whole -1..1 square without a diagonal seam.
    const float tri[] = {-1.0f, -1.0f, 3.0f, -1.0f, -1.0f, 3.0f};
    glGenVertexArrays(1, &m_FullscreenVao);
    glGenBuffers(1, &m_FullscreenVbo);
    glBindVertexArray(m_FullscreenVao);
    glBindBuffer(GL_ARRAY_BUFFER, m_FullscreenVbo);
    glBufferData(GL_ARRAY_BUFFER, sizeof(tri), tri, GL_STATIC_DRAW);
    glEnableVertexAttribArray(0);
    glVertexAttribPointer(0, 2, GL_FLOAT, GL_FALSE, 0, nullptr);

    glGenVertexArrays(1, &m_DynamicVao);
    glGenBuffers(1, &m_DynamicVbo);
    glGenBuffers(1, &m_QuadIndices);
    glBindVertexArray(m_DynamicVao);
    glBindBuffer(GL_ARRAY_BUFFER, m_DynamicVbo);
    // 9 floats make 36 bytes per vertex, with the texture coordinates at byte 12 and the colour at
    // byte 20.
    auto stride = static_cast<GLsizei>(k_DynamicFloats * sizeof(float));
    glEnableVertexAttribArray(0);
    glVertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, stride, nullptr);
    glEnableVertexAttribArray(1);
    glVertexAttribPointer(1, 2, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<void*>(3 * sizeof(float)));
    glEnableVertexAttribArray(2);
    glVertexAttribPointer(2, 4, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<void*>(5 * sizeof(float)));
    // The index buffer binding is stored in the vertex array object, so it must be made while
    // m_DynamicVao is bound. DrawParticles and DrawLines rely on it.
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, m_QuadIndices);

    glGenVertexArrays(1, &m_OverlayVao);
    glGenBuffers(1, &m_OverlayVbo);
    glBindVertexArray(m_OverlayVao);
    glBindBuffer(GL_ARRAY_BUFFER, m_OverlayVbo);
    // Stride and offsets come from OverlayVertex itself, so its members may be reordered but must
    // keep their float types and counts.
    auto ostride = static_cast<GLsizei>(sizeof(OverlayVertex));
    glEnableVertexAttribArray(0);
    glVertexAttribPointer(0, 2, GL_FLOAT, GL_FALSE, ostride,
                          reinterpret_cast<void*>(offsetof(OverlayVertex, position)));
    glEnableVertexAttribArray(1);
    glVertexAttribPointer(1, 2, GL_FLOAT, GL_FALSE, ostride, reinterpret_cast<void*>(offsetof(OverlayVertex, uv)));
    glEnableVertexAttribArray(2);
    glVertexAttribPointer(2, 4, GL_FLOAT, GL_FALSE, ostride, reinterpret_cast<void*>(offsetof(OverlayVertex, color)));
    glBindVertexArray(0);
    m_Ready = true;
    return true;
}

// Returns the program for a combination of k_ flags, building it on first request, or null if it
// did not build. Failed programs are cached as well, so a broken variant is not compiled again for
// each batch.
ShaderProgram* GlRenderer::MeshProgram(int variant) {
    auto it = m_MeshPrograms.find(variant);
    if (it != m_MeshPrograms.end()) return it->second->valid() ? it->second.get() : nullptr;
    std::string defines;
    if (variant & k_Skinned) defines += "#define SKINNED\n";
    if (variant & k_Water) defines += "#define WATER\n";
    if (variant & k_ShadowPass) defines += "#define SHADOW_PASS\n";
    auto p = std::make_unique<ShaderProgram>();
    const char* frag = (variant & k_ShadowPass) ? shaders::ShadowFragment() : shaders::MeshFragment();
    p->Build("mesh " + std::to_string(variant), shaders::MeshVertex(), frag, defines);
    ShaderProgram* raw = p->valid() ? p.get() : nullptr;
    // Moving the unique_ptr does not move the program, so raw stays valid after this.
    m_MeshPrograms.emplace(variant, std::move(p));
    return raw;
}

// Stores the frame's settings, which the later calls read from members, and brings the targets and
// the shadow map to the right size before binding them.
void GlRenderer::BeginFrame(int outWidth, int outHeight, GLuint outFramebuffer, const QualityLevel& quality, float time,
                            long long frame) {
    m_OutWidth = std::max(outWidth, 1);
    m_OutHeight = std::max(outHeight, 1);
    m_OutFramebuffer = outFramebuffer;
    m_Quality = quality;
    m_Time = time;
    m_Frame = frame;
    m_Stats = {};
    // Comes before drawFramebuffer(), width() and height() are read, because it may replace the
    // targets.
    m_Targets.Prepare(m_OutWidth, m_OutHeight, quality);
    // A resolution of 0 switches shadows off without touching the shadow map.
    m_ShadowReady = quality.shadowResolution > 0 && m_Shadow.Prepare(quality.shadowResolution);
    glBindFramebuffer(GL_FRAMEBUFFER, m_Targets.drawFramebuffer());
    glViewport(0, 0, m_Targets.width(), m_Targets.height());
    // glClear leaves depth untouched while depth writes are off.
    glDepthMask(GL_TRUE);
    glClearColor(0, 0, 0, 0);
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    // True for frames 0, 64, 128 and so on; the mask works because 64 is a power of two.
    if ((frame & 63) == 0) {
        m_Meshes.Collect(frame);
        m_Textures.Collect(frame);
    }
}

// Clears the whole view to c, but with alpha 0 whatever c.a is, so that the background does not
// glow.
void GlRenderer::ClearView(Color c) {
    glBindFramebuffer(GL_FRAMEBUFFER, m_Targets.drawFramebuffer());
    glClearColor(c.r, c.g, c.b, 0.0f);
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
}

// Binds the white texture when there is no texture or the cache returns 0, and tells the shader
// through u_HasTexture. The program must be in use, and the given unit is left active.
void GlRenderer::BindTexture(ShaderProgram& p, const Texture* texture, int unit) {
    GLuint id = texture ? m_Textures.Get(*texture, m_Frame) : 0;
    glActiveTexture(GL_TEXTURE0 + static_cast<GLenum>(unit));
    glBindTexture(GL_TEXTURE_2D, id ? id : m_WhiteTexture);
    Set(p, "u_Texture", unit);
    Set(p, "u_HasTexture", id ? 1 : 0);
}

// Shared by meshes, particles and lines so that they fade alike. The third component of u_Fog is
// the on/off flag.
void GlRenderer::SetFogUniforms(ShaderProgram& p, const FrameView& v) {
    glUniform4f(p.Uniform("u_Fog"), v.fogStart, v.fogEnd, v.fog ? 1.0f : 0.0f, 0.0f);
    Set(p, "u_FogColor", v.fogColor);
    Set(p, "u_CameraPos", v.position);
}

// Sets what stays the same for a whole pass. The shadow pass needs only time, bones and the
// light's matrix, and returns before the lighting. The units named here, 1 and 2, must match the
// ones DrawCamera binds.
void GlRenderer::SetFrameUniforms(ShaderProgram& p, const FrameView& v, const FrameLight& l, bool shadowPass) {
    Set(p, "u_Time", m_Time);
    Set(p, "u_Bones", 1);
    if (shadowPass) {
        Set(p, "u_ViewProj", m_Shadow.lightViewProjection());
        return;
    }
    Set(p, "u_ViewProj", v.projection * v.view);
    Set(p, "u_LightDir", l.direction);
    Set(p, "u_LightColor", Scaled(l.color, l.intensity));
    Set(p, "u_AmbientSky", l.ambientSky);
    Set(p, "u_AmbientGround", l.ambientGround);
    // With a skybox this is a tint 30 % of the way from horizon to top: a channel of 0.9 at the
    // horizon and 0.3 at the top gives 0.72.
    Set(p, "u_SkyColor",
        v.clearFlags == CameraClearFlags::Skybox ? Color::Lerp(v.skyHorizon, v.skyTop, 0.3f) : v.background);
    SetFogUniforms(p, v);
    bool shadows = m_ShadowReady && l.shadows;
    Set(p, "u_ShadowMatrix", m_Shadow.lookup());
    Set(p, "u_ShadowMap", 2);
    Set(p, "u_ShadowDistance", m_Quality.shadowDistance);
    Set(p, "u_ShadowStrength", std::clamp(l.shadowStrength, 0.0f, 1.0f));
    // Packs the on/off flag, the size of one shadow texel in texture coordinates, its size in the
    // world and the filter size. At resolution 2048 the second is 1/2048; the lower bound of 1
    // avoids dividing by zero when no map exists.
    glUniform4f(p.Uniform("u_Shadow"), shadows ? 1.0f : 0.0f,
                1.0f / static_cast<float>(std::max(m_Shadow.resolution(), 1)), m_Shadow.texelWorldSize(),
                static_cast<float>(std::max(m_Quality.shadowFilterSize, 1)));
}

// Packs the bone matrices into a float texture, one column per RGBA texel, so that bone b starts
// at texel 4b counted row by row. With no bones the old contents stay, as nothing refers to them.
void GlRenderer::UploadBones(const RenderQueue& queue) {
    const auto& bones = queue.bones();
    if (bones.empty()) return;
    int texels = static_cast<int>(bones.size()) * 4;
    // Rounds up to whole rows: 300 bones need 1200 texels and so 2 rows. The unused end of the
    // last row is filled with zeros.
    int rows = (texels + k_BoneTextureWidth - 1) / k_BoneTextureWidth;
    m_Scratch.assign(static_cast<size_t>(rows) * k_BoneTextureWidth * 4, 0.0f);
    // Copies all the matrices as one run of floats, which relies on them lying contiguously in the
    // queue.
    std::copy_n(glm::value_ptr(bones[0]), bones.size() * 16, m_Scratch.begin());
    glActiveTexture(GL_TEXTURE1);
    glBindTexture(GL_TEXTURE_2D, m_BoneTexture);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA32F, k_BoneTextureWidth, rows, 0, GL_RGBA, GL_FLOAT, m_Scratch.data());
    glActiveTexture(GL_TEXTURE0);
}

// Draws the batches in the order given, which the transparent ones depend on. The instance buffer
// and the bone texture must have been filled for this camera. Batches whose mesh, sub-mesh or
// program is unavailable are skipped.
void GlRenderer::DrawMeshBatches(const std::vector<MeshBatch>& batches, const FrameView& v, const FrameLight& l,
                                 bool shadowPass) {
    ShaderProgram* current = nullptr;
    for (const MeshBatch& b : batches) {
        if (shadowPass && (!b.castShadows || b.material->water())) continue;
        const GpuMesh* g = m_Meshes.Get(*b.mesh, m_Frame);
        if (!g || b.subMesh < 0 || static_cast<size_t>(b.subMesh) >= g->subMeshes.size()) continue;
        const GpuMesh::Range& r = g->subMeshes[static_cast<size_t>(b.subMesh)];
        if (r.count == 0) continue;
        // Skinning needs both a skinned item and a mesh with bone data. Water is a variant of the
        // view pass alone, as its batches were skipped above for shadows.
        int variant = (b.skinned && g->hasBones ? k_Skinned : 0) | (shadowPass ? k_ShadowPass : 0) |
                      (!shadowPass && b.material->water() ? k_Water : 0);
        ShaderProgram* p = MeshProgram(variant);
        if (!p) continue;
        // Uniforms stay with their program, so the frame's values are sent again only on a switch.
        // Starting from null resends them on each call, which matters because cameras and passes
        // use different matrices.
        if (p != current) {
            current = p;
            p->Use();
            SetFrameUniforms(*p, v, l, shadowPass);
        }
        const Material& m = *b.material;
        // The shadow pass skips the texture, blending and lighting settings; culling below applies
        // to both passes.
        if (!shadowPass) {
            Set(*p, "u_Blended", m.transparent ? 1 : 0);
            BindTexture(*p, m.mainTexture.get(), 0);
            Set(*p, "u_Unlit", m.unlit() ? 1 : 0);
            glUniform4f(p->Uniform("u_TexST"), m.textureScale.x, m.textureScale.y, m.textureOffset.x,
                        m.textureOffset.y);
        }
        if (m.doubleSided)
            glDisable(GL_CULL_FACE);
        else
            glEnable(GL_CULL_FACE);
        glBindVertexArray(g->vao);
        glBindBuffer(GL_ARRAY_BUFFER, m_InstanceBuffer);
        // OpenGL ES 3.0 has no draw call with a base instance, so the attributes are pointed at
        // the batch's first instance instead. At 112 bytes per InstanceData, instance 30 starts at
        // byte 3360.
        GpuMeshCache::BindInstanceAttributes(b.firstInstance * sizeof(InstanceData));
        // r.first counts indices, while GL expects an offset in bytes into the index buffer.
        glDrawElementsInstanced(GL_TRIANGLES, static_cast<GLsizei>(r.count), GL_UNSIGNED_INT,
                                reinterpret_cast<void*>(static_cast<size_t>(r.first) * sizeof(uint32_t)),
                                static_cast<GLsizei>(b.instanceCount));
        if (shadowPass) {
            ++m_Stats.shadowDrawCalls;
        } else {
            ++m_Stats.drawCalls;
            m_Stats.instances += static_cast<int>(b.instanceCount);
            // Three indices make a triangle, so a 36-index range drawn 10 times adds 120.
            m_Stats.triangles += static_cast<int>(r.count / 3 * b.instanceCount);
        }
    }
    glBindVertexArray(0);
}

// Renders the opaque shadow casters into the shadow map. It leaves the map's framebuffer and
// viewport set, so the caller has to bind the view again.
void GlRenderer::DrawShadows(const FrameView& v, const FrameLight& l, const DrawBatcher& batches) {
    // Fits the light's matrices to this camera first, as SetFrameUniforms reads them in both the
    // shadow pass and the view pass.
    m_Shadow.Fit(l.direction, v.position, v.forward, m_Quality.shadowDistance);
    glBindFramebuffer(GL_FRAMEBUFFER, m_Shadow.framebuffer());
    glViewport(0, 0, m_Shadow.resolution(), m_Shadow.resolution());
    glDepthMask(GL_TRUE);
    glClear(GL_DEPTH_BUFFER_BIT);
    glEnable(GL_DEPTH_TEST);
    // Pushes the stored depth slightly away from the light so that surfaces do not shadow
    // themselves through rounding.
    glEnable(GL_POLYGON_OFFSET_FILL);
    glPolygonOffset(2.0f, 4.0f);
    DrawMeshBatches(batches.opaque(), v, l, true);
    glDisable(GL_POLYGON_OFFSET_FILL);
}

// The caller chooses the program, target and viewport, and turns off depth testing and culling as
// needed.
void GlRenderer::Fullscreen() {
    glBindVertexArray(m_FullscreenVao);
    glDrawArrays(GL_TRIANGLES, 0, 3);
    glBindVertexArray(0);
}

// Clears depth for each kind of background, so a later camera is not hidden by the depth of an
// earlier one. Depth mode keeps the colour, SolidColor clears it, and Skybox paints over it.
void GlRenderer::DrawSky(const FrameView& v, const FrameLight& l) {
    if (v.clearFlags == CameraClearFlags::Depth) {
        glClear(GL_DEPTH_BUFFER_BIT);
        return;
    }
    if (v.clearFlags == CameraClearFlags::SolidColor) {
        glClearColor(v.background.r, v.background.g, v.background.b, 0.0f);
        glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
        return;
    }
    glClear(GL_DEPTH_BUFFER_BIT);
    // The sky covers the whole view and must neither be rejected by depth nor leave any, or it
    // could hide the meshes drawn next.
    glDisable(GL_DEPTH_TEST);
    glDepthMask(GL_FALSE);
    glDisable(GL_CULL_FACE);
    m_Sky.Use();
    // Takes clip-space positions back to the world.
    Set(m_Sky, "u_InvViewProj", glm::inverse(v.projection * v.view));
    Set(m_Sky, "u_CameraPos", v.position);
    Set(m_Sky, "u_SkyTop", v.skyTop);
    Set(m_Sky, "u_SkyHorizon", v.skyHorizon);
    Set(m_Sky, "u_LightDir", l.direction);
    Set(m_Sky, "u_LightColor", Scaled(l.color, l.intensity));
    Fullscreen();
    ++m_Stats.drawCalls;
    // Only depth writes are restored here; DrawCamera turns the depth test and the culling back
    // on.
    glDepthMask(GL_TRUE);
}

// Replaces the dynamic vertices and makes sure there are indices for quadCount quads. It leaves
// m_DynamicVao bound, so the caller can draw straight away.
void GlRenderer::UploadDynamic(const void* vertices, size_t vertexBytes, size_t quadCount) {
    glBindVertexArray(m_DynamicVao);
    glBindBuffer(GL_ARRAY_BUFFER, m_DynamicVbo);
    glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(vertexBytes), vertices, GL_STREAM_DRAW);
    // The indices depend on a quad's number alone, so they are kept between uploads and rebuilt
    // only to grow. Growth at least doubles: with room for 100, a request for 150 makes room for
    // 200.
    if (quadCount > m_QuadIndexCapacity) {
        size_t cap = std::max<size_t>(quadCount, m_QuadIndexCapacity * 2);
        std::vector<uint32_t> idx;
        idx.reserve(cap * 6);
        for (uint32_t q = 0; q < cap; ++q) {
            uint32_t b = q * 4;
            // Two triangles share the edge between corners 1 and 2, so corners must be pushed as
            // pairs: both of one side, then both of the other. Quad 1 gives 4, 5, 6, 6, 5, 7.
            idx.insert(idx.end(), {b, b + 1, b + 2, b + 2, b + 1, b + 3});
        }
        glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, m_QuadIndices);
        glBufferData(GL_ELEMENT_ARRAY_BUFFER, static_cast<GLsizeiptr>(idx.size() * sizeof(uint32_t)), idx.data(),
                     GL_STATIC_DRAW);
        m_QuadIndexCapacity = cap;
    }
}

// Builds a camera-facing quad for each particle, uploads them all at once and then draws a range
// for each ParticleDraw.
void GlRenderer::DrawParticles(const FrameView& v, const RenderQueue& queue) {
    if (queue.particleDraws().empty()) return;
    // The rows of the view matrix's rotation are the camera's axes in world space. glm indexes the
    // column first, hence the changing first index.
    Vector3 right{v.view[0][0], v.view[1][0], v.view[2][0]};
    Vector3 up{v.view[0][1], v.view[1][1], v.view[2][1]};
    m_Scratch.clear();
    for (const BillboardParticle& p : queue.particles()) {
        float h = p.size * 0.5f;
        float a = p.rotation * 0.017453292f;
        // The half size is folded into the sine and cosine. Size 2 at 90 degrees gives c = 0 and s
        // = 1, so ax becomes up and ay becomes minus right.
        float c = std::cos(a) * h, s = std::sin(a) * h;
        Vector3 ax = right * c + up * s; // the quad's own right, turned counter-clockwise
        Vector3 ay = up * c - right * s;
        PushVertex(m_Scratch, p.position - ax - ay, 0, 0, p.color);
        PushVertex(m_Scratch, p.position + ax - ay, 1, 0, p.color);
        PushVertex(m_Scratch, p.position - ax + ay, 0, 1, p.color);
        PushVertex(m_Scratch, p.position + ax + ay, 1, 1, p.color);
    }
    UploadDynamic(m_Scratch.data(), m_Scratch.size() * sizeof(float), queue.particles().size());
    m_Particles.Use();
    Set(m_Particles, "u_ViewProj", v.projection * v.view);
    SetFogUniforms(m_Particles, v);
    for (const ParticleDraw& d : queue.particleDraws()) {
        BindTexture(m_Particles, d.material ? d.material->mainTexture.get() : nullptr, 0);
        // Additive particles (sparks, fire) also add to the glow mask.
        if (d.additive)
            glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE, GL_SRC_ALPHA, GL_ONE);
        else
            glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ZERO, GL_ONE);
        // Ranges are counted in particles, with six indices each: first 10 starts at index 60.
        glDrawElements(GL_TRIANGLES, static_cast<GLsizei>(d.count * 6), GL_UNSIGNED_INT,
                       reinterpret_cast<void*>(static_cast<size_t>(d.first) * 6 * sizeof(uint32_t)));
        ++m_Stats.drawCalls;
    }
    // Puts back the blending DrawCamera chose, since an additive draw may have been last and
    // DrawLines follows.
    glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ZERO, GL_ONE);
    glBindVertexArray(0);
}

// Turns each polyline into a ribbon of quads facing the camera, with n points making n - 1 quads.
// All lines go into one upload, and each is then drawn with its own texture and style.
void GlRenderer::DrawLines(const FrameView& v, const RenderQueue& queue) {
    if (queue.lines().empty()) return;
    m_Scratch.clear();
    std::vector<uint32_t> firstQuad;
    const auto& pts = queue.linePoints();
    for (const LineDraw& d : queue.lines()) {
        // The number of quads so far, at 36 floats each. If the first line has 4 points, it fills
        // 108 floats and the second line starts at quad 3.
        firstQuad.push_back(static_cast<uint32_t>(m_Scratch.size() / (k_DynamicFloats * 4)));
        const Vector3* p = pts.data() + d.first;
        size_t n = d.count;
        float total = 0.0f;
        for (size_t i = 1; i < n; ++i)
            total += (p[i] - p[i - 1]).Magnitude();
        // Each point gets a sideways offset that faces the camera; a degenerate point reuses the last.
        m_Sides.assign(n, Vector3());
        Vector3 last{1, 0, 0};
        float along = 0.0f;
        for (size_t i = 0; i < n; ++i) {
            // Runs from the previous point to the next, so a corner gets an averaged direction; at
            // the two ends the point itself stands in for the missing neighbour.
            Vector3 t = p[std::min(i + 1, n - 1)] - p[i > 0 ? i - 1 : 0];
            Vector3 side = Vector3::Cross(t, v.position - p[i]);
            // The cross product vanishes where points coincide or the line heads straight for the
            // camera, and normalising it would then fail. Before the first usable point the x axis
            // serves.
            if (side.SqrMagnitude() > 1e-12f) last = side.Normalized();
            m_Sides[i] = last;
        }
        for (size_t i = 0; i + 1 < n; ++i) {
            float seg = (p[i + 1] - p[i]).Magnitude();
            // Width and colour follow the length covered, not the point count. Segments of length
            // 1 and 3 split at 0.25, so a width going from 2 to 1 is 1.75 there and w1 is 0.875. A
            // line of zero length runs from 0 to 1 on each segment.
            float f0 = total > 0 ? along / total : 0.0f, f1 = total > 0 ? (along + seg) / total : 1.0f;
            float w0 = (d.style.startWidth + (d.style.endWidth - d.style.startWidth) * f0) * 0.5f;
            float w1 = (d.style.startWidth + (d.style.endWidth - d.style.startWidth) * f1) * 0.5f;
            Color c0 = Color::Lerp(d.style.startColor, d.style.endColor, f0);
            Color c1 = Color::Lerp(d.style.startColor, d.style.endColor, f1);
            // Adjoining quads use the same side vector and width at their common point, so the
            // ribbon has no gaps. The texture coordinates are the distance along the line and -1
            // or 1 across it.
            PushVertex(m_Scratch, p[i] - m_Sides[i] * w0, along, -1, c0);
            PushVertex(m_Scratch, p[i] + m_Sides[i] * w0, along, 1, c0);
            PushVertex(m_Scratch, p[i + 1] - m_Sides[i + 1] * w1, along + seg, -1, c1);
            PushVertex(m_Scratch, p[i + 1] + m_Sides[i + 1] * w1, along + seg, 1, c1);
            along += seg;
        }
    }
    size_t quads = m_Scratch.size() / (k_DynamicFloats * 4);
    UploadDynamic(m_Scratch.data(), m_Scratch.size() * sizeof(float), quads);
    m_Lines.Use();
    Set(m_Lines, "u_ViewProj", v.projection * v.view);
    SetFogUniforms(m_Lines, v);
    for (size_t k = 0; k < queue.lines().size(); ++k) {
        const LineDraw& d = queue.lines()[k];
        BindTexture(m_Lines, d.material ? d.material->mainTexture.get() : nullptr, 0);
        Set(m_Lines, "u_DashLength", std::max(d.style.dashLength, 0.0f));
        Set(m_Lines, "u_SoftEdges", d.style.softEdges ? 1 : 0);
        // Uses the same point-to-quad count as the loop that built the vertices, starting from the
        // quad noted for this line.
        glDrawElements(GL_TRIANGLES, static_cast<GLsizei>((d.count - 1) * 6), GL_UNSIGNED_INT,
                       reinterpret_cast<void*>(static_cast<size_t>(firstQuad[k]) * 6 * sizeof(uint32_t)));
        ++m_Stats.drawCalls;
    }
    glBindVertexArray(0);
}

// Draws one camera's view over what is already in the target. The order matters: shared uploads,
// shadow map, background, opaque meshes, and then the blended things, which need the finished
// opaque colour and depth.
void GlRenderer::DrawCamera(const FrameView& v, const FrameLight& l, const RenderQueue& queue,
                            const DrawBatcher& batches) {
    if (!m_Ready) return;
    glFrontFace(GL_CW); // front faces are wound clockwise as seen from the front
    glCullFace(GL_BACK);
    glDisable(GL_BLEND);

    const auto& inst = batches.instances();
    glBindBuffer(GL_ARRAY_BUFFER, m_InstanceBuffer);
    // Uploads opaque and transparent instances together, since firstInstance counts through both.
    // Both passes below read this buffer.
    glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(inst.size() * sizeof(InstanceData)),
                 inst.empty() ? nullptr : inst.data(), GL_STREAM_DRAW);
    UploadBones(queue);

    if (m_ShadowReady && l.shadows) DrawShadows(v, l, batches);

    // DrawShadows may have left its own framebuffer and viewport set.
    glBindFramebuffer(GL_FRAMEBUFFER, m_Targets.drawFramebuffer());
    glViewport(0, 0, m_Targets.width(), m_Targets.height());
    DrawSky(v, l);

    // Bound for each camera, because EndFrame uses unit 1 for the bloom image. Unit 0 is made
    // active again for BindTexture and later uploads.
    glActiveTexture(GL_TEXTURE1);
    glBindTexture(GL_TEXTURE_2D, m_BoneTexture);
    glActiveTexture(GL_TEXTURE2);
    glBindTexture(GL_TEXTURE_2D, m_Shadow.depthTexture());
    glActiveTexture(GL_TEXTURE0);

    glEnable(GL_DEPTH_TEST);
    glDepthFunc(GL_LEQUAL);
    glDepthMask(GL_TRUE);
    DrawMeshBatches(batches.opaque(), v, l, false);

    glEnable(GL_BLEND);
    // Blending leaves the destination alpha alone: it is the glow mask of what lies behind.
    glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ZERO, GL_ONE);
    // Blended surfaces are still hidden by opaque ones but write no depth, so they do not cut each
    // other off.
    glDepthMask(GL_FALSE);
    DrawMeshBatches(batches.transparent(), v, l, false);
    glDisable(GL_CULL_FACE);
    DrawParticles(v, queue);
    DrawLines(v, queue);
    // Without this the next glClear would leave the old depth in place.
    glDepthMask(GL_TRUE);
    glDisable(GL_BLEND);
}

// Extracts the glow from the scene into bloom image 0 at half size, then blurs it. The scene must
// already be resolved, and the caller has to set the viewport again afterwards.
void GlRenderer::Bloom() {
    glDisable(GL_DEPTH_TEST);
    glDisable(GL_BLEND);
    glViewport(0, 0, m_Targets.bloomWidth(), m_Targets.bloomHeight());
    glBindFramebuffer(GL_FRAMEBUFFER, m_Targets.bloomFramebuffer(0));
    m_BloomExtract.Use();
    glActiveTexture(GL_TEXTURE0);
    glBindTexture(GL_TEXTURE_2D, m_Targets.sceneTexture());
    Set(m_BloomExtract, "u_Source", 0);
    glUniform2f(m_BloomExtract.Uniform("u_TexelSize"), 1.0f / static_cast<float>(m_Targets.width()),
                1.0f / static_cast<float>(m_Targets.height()));
    Set(m_BloomExtract, "u_Threshold", 0.25f);
    Fullscreen();
    m_Blur.Use();
    Set(m_Blur, "u_Source", 0);
    float tx = 1.0f / static_cast<float>(m_Targets.bloomWidth()),
          ty = 1.0f / static_cast<float>(m_Targets.bloomHeight());
    // Each round blurs across from image 0 into 1 and then down from 1 back into 0, because a
    // texture must not be read while it is drawn into. The second round steps twice as far, and
    // the result ends in image 0, where EndFrame looks for it.
    for (int pass = 0; pass < 2; ++pass) {
        float spread = 1.0f + static_cast<float>(pass);
        glBindFramebuffer(GL_FRAMEBUFFER, m_Targets.bloomFramebuffer(1));
        glBindTexture(GL_TEXTURE_2D, m_Targets.bloomTexture(0));
        glUniform2f(m_Blur.Uniform("u_Direction"), tx * spread, 0.0f);
        Fullscreen();
        glBindFramebuffer(GL_FRAMEBUFFER, m_Targets.bloomFramebuffer(0));
        glBindTexture(GL_TEXTURE_2D, m_Targets.bloomTexture(1));
        glUniform2f(m_Blur.Uniform("u_Direction"), 0.0f, ty * spread);
        Fullscreen();
    }
    // One extraction and two rounds of two blur passes.
    m_Stats.drawCalls += 5;
}

// Finishes the 3D view and writes it to the output at full size. Resolve() comes first because
// both bloom and the composite read the scene texture.
void GlRenderer::EndFrame() {
    if (!m_Ready) return;
    m_Targets.Resolve();
    bool bloom = m_Quality.bloom && m_Targets.hasBloom();
    if (bloom) Bloom();
    glBindFramebuffer(GL_FRAMEBUFFER, m_OutFramebuffer);
    glViewport(0, 0, m_OutWidth, m_OutHeight);
    glDisable(GL_DEPTH_TEST);
    glDisable(GL_BLEND);
    glDisable(GL_CULL_FACE);
    m_Composite.Use();
    glActiveTexture(GL_TEXTURE0);
    glBindTexture(GL_TEXTURE_2D, m_Targets.sceneTexture());
    Set(m_Composite, "u_Scene", 0);
    glActiveTexture(GL_TEXTURE1);
    // Without bloom the sampler still gets a valid texture, and the intensity of 0 below cancels
    // its white.
    glBindTexture(GL_TEXTURE_2D, bloom ? m_Targets.bloomTexture(0) : m_WhiteTexture);
    Set(m_Composite, "u_Bloom", 1);
    Set(m_Composite, "u_BloomIntensity", bloom ? 0.85f : 0.0f);
    Fullscreen();
    // Other code binds to the active unit, so unit 0 is restored.
    glActiveTexture(GL_TEXTURE0);
    ++m_Stats.drawCalls;
}

// Draws a triangle list straight to the output at its full resolution, blended over the finished
// image. Fewer than three vertices draw nothing.
void GlRenderer::DrawOverlay(const std::vector<OverlayVertex>& triangles, const Texture* texture) {
    if (!m_Ready || triangles.size() < 3) return;
    glBindFramebuffer(GL_FRAMEBUFFER, m_OutFramebuffer);
    glViewport(0, 0, m_OutWidth, m_OutHeight);
    glDisable(GL_DEPTH_TEST);
    glDisable(GL_CULL_FACE);
    glEnable(GL_BLEND);
    // The output's alpha holds coverage here, not glow, so it accumulates: 0.5 drawn over 0.5
    // gives 0.75.
    glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
    m_Overlay.Use();
    glUniform2f(m_Overlay.Uniform("u_ScreenSize"), static_cast<float>(m_OutWidth), static_cast<float>(m_OutHeight));
    BindTexture(m_Overlay, texture, 0);
    glBindVertexArray(m_OverlayVao);
    glBindBuffer(GL_ARRAY_BUFFER, m_OverlayVbo);
    glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(triangles.size() * sizeof(OverlayVertex)), triangles.data(),
                 GL_STREAM_DRAW);
    // Drops an incomplete last triangle: 8 vertices draw 6.
    glDrawArrays(GL_TRIANGLES, 0, static_cast<GLsizei>(triangles.size() / 3 * 3));
    glBindVertexArray(0);
    glDisable(GL_BLEND);
    ++m_Stats.drawCalls;
}

} // namespace engine
