/*
 * Streams a batcher's vertices into one GL buffer and draws them batch by batch with a single
 * shader program. Draw is the way in: its first call with something to draw runs Init, and later
 * calls reuse what that built. TextureFor uploads textures on demand into a cache that Draw prunes
 * and Release empties. The GL calls need a current context, which the destructor checks for before
 * it frees anything. When world and screen batches are both present, Draw adds a depth-only pass
 * so that panels hide the labels behind them.
 */
#include "engine/ui/UiGlRenderer.h"

#include "engine/core/Log.h"
#include "engine/render/Texture.h"
#include "engine/ui/UiBatcher.h"

#include <EGL/egl.h>
#include <GLES3/gl3.h>
#include <SDL.h>
#include <glm/gtc/type_ptr.hpp>

#include <cstddef>
#include <string>
#include <vector>

namespace engine {

namespace {

// Multiplying the flat depth by w survives the perspective divide: -1 gives z / w = -1, the
// nearest depth (0.0 in the buffer), and 0 gives 0.5. Draw passes -3 to keep the projected depth.
const char* k_VertexShader = R"(#version 300 es
uniform mat4 u_ViewProjection;
// Above -2: every vertex at this depth (clip space), for the pass that keeps world labels off panels.
uniform float u_FlatDepth;
layout(location = 0) in vec3 a_Position;
layout(location = 1) in vec2 a_Uv;
layout(location = 2) in vec4 a_Color;
layout(location = 3) in vec2 a_Sdf;
out vec2 v_Uv;
out vec4 v_Color;
out vec2 v_Sdf;
void main() {
    v_Uv = a_Uv;
    v_Color = a_Color;
    v_Sdf = a_Sdf;
    gl_Position = u_ViewProjection * vec4(a_Position, 1.0);
    if (u_FlatDepth > -2.0) gl_Position.z = u_FlatDepth * gl_Position.w;
}
)";

// Plain vertices multiply the texture by the colour; text vertices read a distance field from the
// alpha channel and cut it at their threshold with a smooth edge.
const char* k_FragmentShader = R"(#version 300 es
precision mediump float;
uniform sampler2D u_Texture;
// Fragments fainter than this are left out (the panel mask); 0 keeps all.
uniform float u_MinAlpha;
in vec2 v_Uv;
in vec4 v_Color;
in vec2 v_Sdf;
out vec4 o_Color;
void main() {
    vec4 t = texture(u_Texture, v_Uv);
    if (v_Sdf.x < 0.0) {
        o_Color = t * v_Color;
    } else {
        float a = smoothstep(v_Sdf.x - v_Sdf.y, v_Sdf.x + v_Sdf.y, t.a);
        o_Color = vec4(v_Color.rgb, v_Color.a * a);
    }
    if (o_Color.a < u_MinAlpha) discard;
}
)";

// Returns 0 on failure, after logging the driver's message and deleting the shader.
unsigned Compile(GLenum kind, const char* source) {
    GLuint s = glCreateShader(kind);
    glShaderSource(s, 1, &source, nullptr);
    glCompileShader(s);
    GLint ok = 0;
    glGetShaderiv(s, GL_COMPILE_STATUS, &ok);
    if (!ok) {
        char log[1024] = {};
        glGetShaderInfoLog(s, sizeof log, nullptr, log);
        Log::Error(std::string("UI shader does not compile: ") + log);
        glDeleteShader(s);
        return 0;
    }
    return s;
}

} // namespace

bool UiGlRenderer::HasContext() {
    if (eglGetCurrentContext() != EGL_NO_CONTEXT) return true;
    return SDL_WasInit(SDL_INIT_VIDEO) != 0 && SDL_GL_GetCurrentContext() != nullptr;
}

UiGlRenderer::~UiGlRenderer() {
    if (m_Ready && HasContext()) Release();
}

void UiGlRenderer::Release() {
    for (auto& [id, t] : m_Textures)
        glDeleteTextures(1, &t.id);
    m_Textures.clear();
    if (m_WhiteTexture) glDeleteTextures(1, &m_WhiteTexture);
    if (m_Vbo) glDeleteBuffers(1, &m_Vbo);
    if (m_Vao) glDeleteVertexArrays(1, &m_Vao);
    if (m_Program) glDeleteProgram(m_Program);
    m_WhiteTexture = m_Vbo = m_Vao = m_Program = 0;
    m_Ready = false;
}

// A false result is remembered by Draw in m_Failed, so a broken shader is reported once and not on
// every frame.
bool UiGlRenderer::Init() {
    GLuint vs = Compile(GL_VERTEX_SHADER, k_VertexShader);
    GLuint fs = Compile(GL_FRAGMENT_SHADER, k_FragmentShader);
    if (!vs || !fs) return false;
    m_Program = glCreateProgram();
    glAttachShader(m_Program, vs);
    glAttachShader(m_Program, fs);
    glLinkProgram(m_Program);
    glDeleteShader(vs);
    glDeleteShader(fs);
    GLint ok = 0;
    glGetProgramiv(m_Program, GL_LINK_STATUS, &ok);
    if (!ok) {
        Log::Error("UI shader program does not link");
        return false;
    }
    m_ViewProjectionLocation = glGetUniformLocation(m_Program, "u_ViewProjection");
    m_TextureLocation = glGetUniformLocation(m_Program, "u_Texture");
    m_FlatDepthLocation = glGetUniformLocation(m_Program, "u_FlatDepth");
    m_MinAlphaLocation = glGetUniformLocation(m_Program, "u_MinAlpha");

    glGenVertexArrays(1, &m_Vao);
    glGenBuffers(1, &m_Vbo);
    // The vertex array records the attribute layout together with the buffer bound at each pointer
    // call, so m_Vbo must be bound before them. Draw then only binds the array to get all four
    // attributes back.
    glBindVertexArray(m_Vao);
    glBindBuffer(GL_ARRAY_BUFFER, m_Vbo);
    const GLsizei stride = sizeof(UiVertex);
    glEnableVertexAttribArray(0);
    glVertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<void*>(offsetof(UiVertex, x)));
    glEnableVertexAttribArray(1);
    glVertexAttribPointer(1, 2, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<void*>(offsetof(UiVertex, u)));
    glEnableVertexAttribArray(2);
    glVertexAttribPointer(2, 4, GL_UNSIGNED_BYTE, GL_TRUE, stride, reinterpret_cast<void*>(offsetof(UiVertex, r)));
    glEnableVertexAttribArray(3);
    glVertexAttribPointer(3, 2, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<void*>(offsetof(UiVertex, sdfEdge)));
    glBindVertexArray(0);

    // Used where a batch has no texture or an empty one: white times the vertex colour leaves that
    // colour as it is, so plain rectangles need no second shader.
    const unsigned char white[4] = {255, 255, 255, 255};
    glGenTextures(1, &m_WhiteTexture);
    glBindTexture(GL_TEXTURE_2D, m_WhiteTexture);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, 1, 1, 0, GL_RGBA, GL_UNSIGNED_BYTE, white);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_NEAREST);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_NEAREST);
    return true;
}

// Returns the GL texture for an engine texture and uploads its pixels when the cached version
// differs. Entries are keyed by instance id and hold a weak reference, so the cache does not keep
// a texture alive.
unsigned UiGlRenderer::TextureFor(const std::shared_ptr<Texture>& tex) {
    if (!tex || tex->width() <= 0 || tex->height() <= 0) return m_WhiteTexture;
    GpuTexture& g = m_Textures[tex->GetInstanceID()];
    if (!g.id) {
        glGenTextures(1, &g.id);
        g.owner = tex;
        g.version = 0;
    }
    glBindTexture(GL_TEXTURE_2D, g.id);
    if (g.version != tex->version()) {
        glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
        glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, tex->width(), tex->height(), 0, GL_RGBA, GL_UNSIGNED_BYTE,
                     tex->pixels().data());
        GLint filter = tex->smooth ? GL_LINEAR : GL_NEAREST;
        GLint wrap = tex->repeat ? GL_REPEAT : GL_CLAMP_TO_EDGE;
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, filter);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, filter);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, wrap);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, wrap);
        g.version = tex->version();
    }
    return g.id;
}

void UiGlRenderer::Draw(const UiBatcher& b, unsigned framebuffer, int width, int height) {
    m_LastDrawCalls = 0;
    if (m_Failed || b.batches().empty()) return;
    if (!m_Ready) {
        m_Ready = Init();
        if (!m_Ready) {
            m_Failed = true;
            return;
        }
    }
    // Textures whose owner is gone are freed here, while the context is current.
    for (auto it = m_Textures.begin(); it != m_Textures.end();) {
        if (it->second.owner.expired()) {
            glDeleteTextures(1, &it->second.id);
            it = m_Textures.erase(it);
        } else {
            ++it;
        }
    }

    glBindFramebuffer(GL_FRAMEBUFFER, framebuffer);
    glViewport(0, 0, width, height);
    glDisable(GL_DEPTH_TEST);
    glDisable(GL_CULL_FACE);
    glDisable(GL_SCISSOR_TEST);
    glDepthMask(GL_FALSE);
    glEnable(GL_BLEND);
    // Alpha has its own factors so that coverage adds up in the target: 0.5 over 0.5 gives 0.5 +
    // 0.5 * 0.5 = 0.75, where the colour factors would give 0.5.
    glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
    glUseProgram(m_Program);
    glUniform1i(m_TextureLocation, 0);
    glActiveTexture(GL_TEXTURE0);
    glBindVertexArray(m_Vao);
    glBindBuffer(GL_ARRAY_BUFFER, m_Vbo);
    size_t bytes = b.vertices().size() * sizeof(UiVertex);
    if (bytes > m_VboBytes) {
        glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(bytes), nullptr, GL_STREAM_DRAW);
        m_VboBytes = bytes;
    }
    glBufferSubData(GL_ARRAY_BUFFER, 0, static_cast<GLsizeiptr>(bytes), b.vertices().data());

    // World canvases come first in the batches. They have no depth test among themselves, but they
    // must not show through a screen panel drawn after them (a translucent card would let them shine
    // through): the screen canvases first mark where they cover in the depth buffer, and the world
    // canvases draw only where nothing is marked. The screen canvases then draw as always.
    const auto& batches = b.batches();
    // This split relies on the batcher holding world views before screen views, which is the order
    // UiSystem::Build adds them in.
    size_t firstScreen = 0;
    while (firstScreen < batches.size() && b.viewInWorld(batches[firstScreen].view))
        ++firstScreen;
    bool mask = firstScreen > 0 && firstScreen < batches.size();
    auto DrawRange = [&](size_t from, size_t to, bool counted) {
        // No view has index -1, so the first batch drawn uploads its matrix; later ones do so only
        // when the view changes.
        int view = -1;
        for (size_t i = from; i < to; ++i) {
            const UiBatcher::Batch& batch = batches[i];
            if (batch.vertexCount <= 0) continue;
            if (batch.view != view) {
                view = batch.view;
                glUniformMatrix4fv(m_ViewProjectionLocation, 1, GL_FALSE,
                                   glm::value_ptr(b.views()[static_cast<size_t>(view)]));
            }
            // TextureFor binds on its own only for a cached texture, not for the white one, so the
            // bind here is needed.
            glBindTexture(GL_TEXTURE_2D, TextureFor(batch.texture));
            glDrawArrays(GL_TRIANGLES, batch.firstVertex, batch.vertexCount);
            if (counted) ++m_LastDrawCalls;
        }
    };
    glUniform1f(m_FlatDepthLocation, -3.0f);
    glUniform1f(m_MinAlphaLocation, 0.0f);
    if (mask) {
        // glClear obeys the depth mask, so writes must be on before the clear.
        glDepthMask(GL_TRUE);
        glClearDepthf(1.0f);
        glClear(GL_DEPTH_BUFFER_BIT);
        glEnable(GL_DEPTH_TEST);
        glDepthFunc(GL_ALWAYS);
        glColorMask(GL_FALSE, GL_FALSE, GL_FALSE, GL_FALSE);
        // The panel's body counts, its faint soft edge and an invisible touch catcher do not.
        glUniform1f(m_FlatDepthLocation, -1.0f);
        // A fragment with alpha 0.04 is discarded and leaves no mark; one with 0.06 writes depth
        // 0.0.
        glUniform1f(m_MinAlphaLocation, k_PanelMaskAlpha);
        DrawRange(firstScreen, batches.size(), false);
        glColorMask(GL_TRUE, GL_TRUE, GL_TRUE, GL_TRUE);
        // Labels test at depth 0.5: less than the cleared 1.0, so they draw there, and not less
        // than a panel's 0.0, so they are cut there. With depth writes off, labels at the same
        // depth do not block each other.
        glDepthMask(GL_FALSE);
        glDepthFunc(GL_LESS);
        glUniform1f(m_FlatDepthLocation, 0.0f);
        glUniform1f(m_MinAlphaLocation, 0.0f);
        DrawRange(0, firstScreen, true);
        glDisable(GL_DEPTH_TEST);
        glUniform1f(m_FlatDepthLocation, -3.0f);
        DrawRange(firstScreen, batches.size(), true);
    } else {
        DrawRange(0, batches.size(), true);
    }
    // Depth writes go back on, as a later clear of the depth buffer would be ignored without them.
    // The depth test, culling and scissor stay off.
    glBindVertexArray(0);
    glDepthMask(GL_TRUE);
    glDisable(GL_BLEND);
}

} // namespace engine
