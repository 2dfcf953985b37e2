#pragma once
#include "engine/render/GraphicsOutput.h"

#include <EGL/egl.h>

#include <memory>
#include <string>

namespace engine {

/// An off-screen GL ES 3 context without any display (EGL on Mesa's surfaceless platform), drawing into
/// a framebuffer of a fixed size.
class HeadlessGraphics : public GraphicsOutput {
  public:
    /// Null (with the reason in `error`) when no such context can be made.
    static std::unique_ptr<HeadlessGraphics> Create(int width, int height, std::string& error);
    ~HeadlessGraphics() override;

    bool MakeCurrent() override;
    int width() const override { return m_Width; }
    int height() const override { return m_Height; }
    GLuint framebuffer() const override { return m_Fbo; }
    void Present() override {}

    /// Use Create.
    HeadlessGraphics() = default;

  private:
    EGLDisplay m_Display = EGL_NO_DISPLAY;
    EGLContext m_Context = EGL_NO_CONTEXT;
    GLuint m_Fbo = 0, m_Color = 0, m_Depth = 0;
    int m_Width = 0, m_Height = 0;
};

} // namespace engine
