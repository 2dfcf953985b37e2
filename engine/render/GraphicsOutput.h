#pragma once
#include <GLES3/gl3.h>

namespace engine {

/// Where frames end up: a window, or an off-screen image for headless pictures.
/// Owns the GL context that everything drawn into it uses.
class GraphicsOutput {
  public:
    virtual ~GraphicsOutput() = default;
    virtual bool MakeCurrent() = 0;
    /// Drawable size in pixels.
    virtual int width() const = 0;
    virtual int height() const = 0;
    /// The framebuffer the finished frame goes into.
    virtual GLuint framebuffer() const = 0;
    /// Shows the finished frame (swaps a window's buffers).
    virtual void Present() = 0;
};

} // namespace engine
