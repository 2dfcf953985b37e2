#pragma once
#include "engine/core/Vector3.h"

#include <GLES3/gl3.h>
#include <glm/mat4x4.hpp>

namespace engine {

/// The sun's depth image and the matrices that place it over the part of the world near the camera.
class ShadowMap {
  public:
    ShadowMap() = default;
    ~ShadowMap();
    ShadowMap(const ShadowMap&) = delete;
    ShadowMap& operator=(const ShadowMap&) = delete;

    /// (Re)creates the depth image; false when the driver refuses it.
    bool Prepare(int resolution);
    /// Covers a sphere of radius distance/2 centred distance/2 ahead of the camera, snapped to whole
    /// texels so that shadow edges do not shimmer while the camera moves.
    void Fit(Vector3 lightDirection, Vector3 cameraPosition, Vector3 cameraForward, float distance);

    GLuint framebuffer() const { return m_Fbo; }
    GLuint depthTexture() const { return m_Depth; }
    int resolution() const { return m_Resolution; }
    /// World to the light's clip space (for drawing casters).
    const glm::mat4& lightViewProjection() const { return m_LightViewProj; }
    /// World to shadow-map coordinates 0..1 (for looking up).
    const glm::mat4& lookup() const { return m_Lookup; }
    /// World size of one texel.
    float texelWorldSize() const { return m_TexelWorld; }

  private:
    void Free();

    GLuint m_Fbo = 0;
    GLuint m_Depth = 0;
    int m_Resolution = 0;
    glm::mat4 m_LightViewProj{1.0f};
    glm::mat4 m_Lookup{1.0f};
    float m_TexelWorld = 0.1f;
};

} // namespace engine
