#pragma once
#include <cstdint>
#include <memory>
#include <unordered_map>

namespace engine {

class Texture;
class UiBatcher;

/// Draws a UiBatcher's batches with OpenGL ES 3: one program, one streamed vertex buffer, one draw call
/// per batch, alpha blended over whatever the framebuffer holds. Only used while a context is current.
class UiGlRenderer {
  public:
    UiGlRenderer() = default;
    ~UiGlRenderer();
    UiGlRenderer(const UiGlRenderer&) = delete;
    UiGlRenderer& operator=(const UiGlRenderer&) = delete;

    /// Whether a GL context is current on this thread (an SDL window's or a headless EGL one).
    static bool HasContext();
    /// Draws into a framebuffer (0 = the default one) of width x height pixels.
    void Draw(const UiBatcher& batcher, unsigned framebuffer, int width, int height);
    int lastDrawCalls() const { return m_LastDrawCalls; }

  private:
    bool Init();
    unsigned TextureFor(const std::shared_ptr<Texture>& texture);
    void Release();

    struct GpuTexture {
        std::weak_ptr<Texture> owner;
        unsigned id = 0;
        uint64_t version = 0;
    };
    bool m_Ready = false;
    bool m_Failed = false;
    unsigned m_Program = 0, m_Vao = 0, m_Vbo = 0, m_WhiteTexture = 0;
    int m_ViewProjectionLocation = -1, m_TextureLocation = -1, m_FlatDepthLocation = -1, m_MinAlphaLocation = -1;
    /// Screen-canvas pixels at least this opaque keep world labels out from under them.
    static constexpr float k_PanelMaskAlpha = 0.05f;
    size_t m_VboBytes = 0;
    std::unordered_map<int, GpuTexture> m_Textures;
    int m_LastDrawCalls = 0;
};

} // namespace engine
