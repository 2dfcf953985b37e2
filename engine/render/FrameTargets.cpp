/*
 * Creates and owns the framebuffers, textures and renderbuffers a frame is rendered through.
 * Prepare compares the wanted size, sample count and bloom setting with the current ones and, on a
 * difference, frees the whole set and builds it again. With multisampling the view is drawn into
 * renderbuffers and Resolve copies the colour into the scene texture; without it, drawing goes
 * straight to that texture. Zero handles mark what was not created, and the choice of draw target
 * rests on them.
 */
#include "engine/render/FrameTargets.h"

#include "engine/core/Log.h"
#include "engine/render/QualityLevel.h"

#include <algorithm>
#include <cmath>

namespace engine {

namespace {
// Allocates storage without pixel data. The linear minify filter matters: GL's default expects
// mipmaps, which these textures do not have.
GLuint ColorTexture(int w, int h) {
    GLuint t = 0;
    glGenTextures(1, &t);
    glBindTexture(GL_TEXTURE_2D, t);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, w, h, 0, GL_RGBA, GL_UNSIGNED_BYTE, nullptr);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
    return t;
}

// Checks whichever framebuffer is bound at the moment, so call it before binding the next one.
bool Complete(const char* what) {
    GLenum s = glCheckFramebufferStatus(GL_FRAMEBUFFER);
    if (s == GL_FRAMEBUFFER_COMPLETE) return true;
    Log::Error(std::string("Render target '") + what + "' is incomplete (status " + std::to_string(s) + ")");
    return false;
}
} // namespace

FrameTargets::~FrameTargets() { Free(); }

// GL ignores the name 0 when deleting, so a partly built set can be freed too. The handles are
// zeroed afterwards because drawFramebuffer(), hasBloom() and Resolve() test them.
void FrameTargets::Free() {
    GLuint fbos[] = {m_MsaaFbo, m_SceneFbo, m_BloomFbo[0], m_BloomFbo[1]};
    glDeleteFramebuffers(4, fbos);
    GLuint rbs[] = {m_MsaaColor, m_MsaaDepth, m_SceneDepth};
    glDeleteRenderbuffers(3, rbs);
    GLuint texs[] = {m_SceneTex, m_BloomTex[0], m_BloomTex[1]};
    glDeleteTextures(3, texs);
    m_MsaaFbo = m_MsaaColor = m_MsaaDepth = m_SceneFbo = m_SceneTex = m_SceneDepth = 0;
    m_BloomFbo[0] = m_BloomFbo[1] = m_BloomTex[0] = m_BloomTex[1] = 0;
    m_Width = m_Height = 0;
}

bool FrameTargets::Prepare(int outWidth, int outHeight, const QualityLevel& q) {
    float scale = std::clamp(q.renderScale, 0.1f, 1.0f);
    // 1920 x 1080 at scale 0.75 gives 1440 x 810; the lower bound of 1 keeps the images from
    // becoming empty.
    int w = std::max(1, static_cast<int>(std::lround(static_cast<float>(outWidth) * scale)));
    int h = std::max(1, static_cast<int>(std::lround(static_cast<float>(outHeight) * scale)));
    GLint maxSamples = 0;
    glGetIntegerv(GL_MAX_SAMPLES, &maxSamples);
    // Zero means no multisampling. A request for 8 on a driver that allows 4 gives 4; a request
    // for 1 gives 0.
    int samples = q.antiAliasing > 1 ? std::min(q.antiAliasing, static_cast<int>(maxSamples)) : 0;
    if (samples < 2) samples = 0;
    if (w == m_Width && h == m_Height && samples == m_Samples && q.bloom == m_WantBloom && m_SceneFbo) return true;
    Free();
    m_Width = w;
    m_Height = h;
    m_Samples = samples;
    m_WantBloom = q.bloom;

    bool ok = true;
    glGenFramebuffers(1, &m_SceneFbo);
    glBindFramebuffer(GL_FRAMEBUFFER, m_SceneFbo);
    m_SceneTex = ColorTexture(w, h);
    glFramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, m_SceneTex, 0);
    // The scene framebuffer needs its own depth only when it is drawn into directly; otherwise it
    // just receives resolved colour.
    if (!samples) {
        glGenRenderbuffers(1, &m_SceneDepth);
        glBindRenderbuffer(GL_RENDERBUFFER, m_SceneDepth);
        glRenderbufferStorage(GL_RENDERBUFFER, GL_DEPTH24_STENCIL8, w, h);
        glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_DEPTH_STENCIL_ATTACHMENT, GL_RENDERBUFFER, m_SceneDepth);
    }
    // Complete() stands first so that it runs, and logs, even after an earlier failure.
    ok = Complete("scene") && ok;

    if (samples) {
        glGenFramebuffers(1, &m_MsaaFbo);
        glBindFramebuffer(GL_FRAMEBUFFER, m_MsaaFbo);
        glGenRenderbuffers(1, &m_MsaaColor);
        glBindRenderbuffer(GL_RENDERBUFFER, m_MsaaColor);
        // Same colour format and size as the scene texture, which OpenGL ES 3 demands when a
        // multisampled image is resolved.
        glRenderbufferStorageMultisample(GL_RENDERBUFFER, samples, GL_RGBA8, w, h);
        glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_RENDERBUFFER, m_MsaaColor);
        glGenRenderbuffers(1, &m_MsaaDepth);
        glBindRenderbuffer(GL_RENDERBUFFER, m_MsaaDepth);
        glRenderbufferStorageMultisample(GL_RENDERBUFFER, samples, GL_DEPTH24_STENCIL8, w, h);
        glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_DEPTH_STENCIL_ATTACHMENT, GL_RENDERBUFFER, m_MsaaDepth);
        ok = Complete("multisampled scene") && ok;
    }

    if (q.bloom) {
        m_BloomWidth = std::max(1, w / 2);
        m_BloomHeight = std::max(1, h / 2);
        for (int i = 0; i < 2; ++i) {
            glGenFramebuffers(1, &m_BloomFbo[i]);
            glBindFramebuffer(GL_FRAMEBUFFER, m_BloomFbo[i]);
            m_BloomTex[i] = ColorTexture(m_BloomWidth, m_BloomHeight);
            glFramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, m_BloomTex[i], 0);
            ok = Complete("bloom") && ok;
        }
    }
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
    return ok;
}

// Copies colour only; depth stays behind in the multisampled buffer. Leaves framebuffer 0 bound
// for reading and drawing.
void FrameTargets::Resolve() {
    if (!m_MsaaFbo) return;
    glBindFramebuffer(GL_READ_FRAMEBUFFER, m_MsaaFbo);
    glBindFramebuffer(GL_DRAW_FRAMEBUFFER, m_SceneFbo);
    glBlitFramebuffer(0, 0, m_Width, m_Height, 0, 0, m_Width, m_Height, GL_COLOR_BUFFER_BIT, GL_NEAREST);
    glBindFramebuffer(GL_READ_FRAMEBUFFER, 0);
    glBindFramebuffer(GL_DRAW_FRAMEBUFFER, 0);
}

} // namespace engine
