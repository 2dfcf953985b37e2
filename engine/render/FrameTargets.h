#pragma once
#include <GLES3/gl3.h>

namespace engine {

struct QualityLevel;

/// The off-screen images a frame is drawn through: the 3D view (multisampled when the quality level
/// asks for it) at the level's render scale, its resolved copy, and two half-size images for bloom.
class FrameTargets {
  public:
    FrameTargets() = default;
    ~FrameTargets();
    FrameTargets(const FrameTargets&) = delete;
    FrameTargets& operator=(const FrameTargets&) = delete;

    /// Sizes everything for an output of outWidth x outHeight; does nothing when nothing changed.
    /// False when the driver refuses a framebuffer.
    bool Prepare(int outWidth, int outHeight, const QualityLevel& quality);
    /// Where the 3D view is drawn.
    GLuint drawFramebuffer() const { return m_MsaaFbo ? m_MsaaFbo : m_SceneFbo; }
    /// Copies the multisampled image into sceneTexture() (nothing to do without multisampling).
    void Resolve();

    int width() const { return m_Width; }
    int height() const { return m_Height; }
    GLuint sceneTexture() const { return m_SceneTex; }
    int bloomWidth() const { return m_BloomWidth; }
    int bloomHeight() const { return m_BloomHeight; }
    GLuint bloomFramebuffer(int i) const { return m_BloomFbo[i]; }
    GLuint bloomTexture(int i) const { return m_BloomTex[i]; }
    bool hasBloom() const { return m_BloomFbo[0] != 0; }

  private:
    void Free();

    int m_Width = 0, m_Height = 0, m_Samples = 0;
    bool m_WantBloom = false;
    GLuint m_MsaaFbo = 0, m_MsaaColor = 0, m_MsaaDepth = 0;
    GLuint m_SceneFbo = 0, m_SceneTex = 0, m_SceneDepth = 0;
    int m_BloomWidth = 0, m_BloomHeight = 0;
    GLuint m_BloomFbo[2] = {0, 0};
    GLuint m_BloomTex[2] = {0, 0};
};

} // namespace engine
