/*
 * Makes an OpenGL ES 3 context through EGL with no window or surface, and a framebuffer object of
 * fixed size that stands in for the screen. Create works in stages, display, context, then
 * framebuffer, and each stage needs the one before. A failed stage fills in the error text and
 * returns null, which runs the destructor on the half-built object, so the destructor has to cope
 * with handles that were never set.
 */
#include "engine/render/HeadlessGraphics.h"

#include <EGL/eglext.h>

#include <string>

namespace engine {

std::unique_ptr<HeadlessGraphics> HeadlessGraphics::Create(int width, int height, std::string& error) {
    if (width < 1 || height < 1) {
        error = "headless picture size must be at least 1 x 1";
        return nullptr;
    }
    auto g = std::make_unique<HeadlessGraphics>();
    g->m_Width = width;
    g->m_Height = height;

    // An extension function, so its address is looked up at run time. If the lookup gives null,
    // m_Display keeps EGL_NO_DISPLAY and the check below reports both cases.
    auto getPlatformDisplay =
        reinterpret_cast<PFNEGLGETPLATFORMDISPLAYEXTPROC>(eglGetProcAddress("eglGetPlatformDisplayEXT"));
    if (getPlatformDisplay)
        // The default display is null; written as a pointer, since Emscripten's EGL_DEFAULT_DISPLAY is an int.
        g->m_Display = getPlatformDisplay(EGL_PLATFORM_SURFACELESS_MESA, nullptr, nullptr);
    if (g->m_Display == EGL_NO_DISPLAY) {
        error = "no EGL surfaceless display (Mesa's EGL_MESA_platform_surfaceless is needed)";
        return nullptr;
    }
    EGLint major = 0, minor = 0;
    if (!eglInitialize(g->m_Display, &major, &minor)) {
        // Reset so that the destructor skips its EGL calls on a display that was never
        // initialised.
        g->m_Display = EGL_NO_DISPLAY;
        error = "EGL initialisation failed (error " + std::to_string(eglGetError()) + ")";
        return nullptr;
    }
    // eglCreateContext makes a context for the API bound on this thread, so this has to come
    // first.
    eglBindAPI(EGL_OPENGL_ES_API);
    const EGLint attrs[] = {EGL_CONTEXT_MAJOR_VERSION, 3, EGL_CONTEXT_MINOR_VERSION, 0, EGL_NONE};
    // No config: the context only ever draws into its own framebuffer objects.
    g->m_Context = eglCreateContext(g->m_Display, EGL_NO_CONFIG_KHR, EGL_NO_CONTEXT, attrs);
    if (g->m_Context == EGL_NO_CONTEXT) {
        error = "no OpenGL ES 3.0 context (EGL error " + std::to_string(eglGetError()) + ")";
        return nullptr;
    }
    // The GL calls below act on the current context.
    if (!g->MakeCurrent()) {
        error = "cannot make the headless GL context current";
        return nullptr;
    }
    glGenFramebuffers(1, &g->m_Fbo);
    glBindFramebuffer(GL_FRAMEBUFFER, g->m_Fbo);
    glGenRenderbuffers(1, &g->m_Color);
    glBindRenderbuffer(GL_RENDERBUFFER, g->m_Color);
    glRenderbufferStorage(GL_RENDERBUFFER, GL_RGBA8, width, height);
    glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_RENDERBUFFER, g->m_Color);
    glGenRenderbuffers(1, &g->m_Depth);
    glBindRenderbuffer(GL_RENDERBUFFER, g->m_Depth);
    glRenderbufferStorage(GL_RENDERBUFFER, GL_DEPTH24_STENCIL8, width, height);
    glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_DEPTH_STENCIL_ATTACHMENT, GL_RENDERBUFFER, g->m_Depth);
    if (glCheckFramebufferStatus(GL_FRAMEBUFFER) != GL_FRAMEBUFFER_COMPLETE) {
        error = "the headless framebuffer is incomplete";
        return nullptr;
    }
    return g;
}

HeadlessGraphics::~HeadlessGraphics() {
    // The framebuffer and renderbuffer names belong to this context, so it must be current while
    // they are deleted.
    if (m_Context != EGL_NO_CONTEXT && MakeCurrent()) {
        if (m_Fbo) glDeleteFramebuffers(1, &m_Fbo);
        GLuint rbs[] = {m_Color, m_Depth};
        // GL ignores zero names here, so renderbuffers that were never made do no harm.
        glDeleteRenderbuffers(2, rbs);
    }
    if (m_Display != EGL_NO_DISPLAY) {
        // EGL puts off destroying a context while it is current, so it is released first. This
        // leaves the thread with no current context; another output must call MakeCurrent before
        // drawing.
        eglMakeCurrent(m_Display, EGL_NO_SURFACE, EGL_NO_SURFACE, EGL_NO_CONTEXT);
        // The display is shared by every context of the process, so it stays initialised.
        if (m_Context != EGL_NO_CONTEXT) eglDestroyContext(m_Display, m_Context);
    }
}

bool HeadlessGraphics::MakeCurrent() {
    return eglMakeCurrent(m_Display, EGL_NO_SURFACE, EGL_NO_SURFACE, m_Context) == EGL_TRUE;
}

} // namespace engine
