/*
 * Owns the depth texture the sun's view is drawn into and computes the matrices to draw and read
 * it. Prepare must succeed before Fit, because Fit derives the texel size from the stored
 * resolution. Fit then places an orthographic box around the area ahead of the camera and stores
 * one matrix for drawing casters and one for lookups.
 */
#include "engine/render/ShadowMap.h"

#include "engine/core/Log.h"
#include "engine/core/Quaternion.h"

#include <glm/gtc/matrix_transform.hpp>
#include <glm/gtc/quaternion.hpp>

#include <cmath>

namespace engine {

ShadowMap::~ShadowMap() { Free(); }

void ShadowMap::Free() {
    if (m_Fbo) glDeleteFramebuffers(1, &m_Fbo);
    if (m_Depth) glDeleteTextures(1, &m_Depth);
    m_Fbo = m_Depth = 0;
    m_Resolution = 0;
}

bool ShadowMap::Prepare(int resolution) {
    // Free resets the resolution, so after a failure the next call tries again instead of
    // returning early.
    if (resolution == m_Resolution && m_Fbo) return true;
    Free();
    m_Resolution = resolution;
    glGenTextures(1, &m_Depth);
    glBindTexture(GL_TEXTURE_2D, m_Depth);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_DEPTH_COMPONENT24, resolution, resolution, 0, GL_DEPTH_COMPONENT, GL_UNSIGNED_INT,
                 nullptr);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
    // Makes a lookup return the result of a depth comparison, which the sampler2DShadow in
    // MeshFragment needs.
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_COMPARE_MODE, GL_COMPARE_REF_TO_TEXTURE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_COMPARE_FUNC, GL_LEQUAL);
    glGenFramebuffers(1, &m_Fbo);
    glBindFramebuffer(GL_FRAMEBUFFER, m_Fbo);
    glFramebufferTexture2D(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_TEXTURE_2D, m_Depth, 0);
    GLenum none = GL_NONE;
    // With no colour attachment, drawing and reading colour are both turned off.
    glDrawBuffers(1, &none);
    glReadBuffer(GL_NONE);
    bool ok = glCheckFramebufferStatus(GL_FRAMEBUFFER) == GL_FRAMEBUFFER_COMPLETE;
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
    if (!ok) {
        Log::Error("Shadow map of " + std::to_string(resolution) + " texels is not supported; shadows are off");
        Free();
    }
    return ok;
}

void ShadowMap::Fit(Vector3 lightDir, Vector3 camPos, Vector3 camForward, float distance) {
    float radius = distance * 0.5f;
    Vector3 centre = camPos + camForward.Normalized() * radius;
    // A nearly vertical light would run parallel to the up vector and leave the roll undefined, so
    // forward stands in for it.
    Quaternion q =
        Quaternion::LookRotation(lightDir, std::fabs(lightDir.y) > 0.99f ? Vector3::Forward() : Vector3::Up());
    glm::mat4 rot = glm::mat4_cast(glm::quat(q.w, q.x, q.y, q.z));
    glm::mat4 lightView = glm::transpose(rot); // inverse of a pure rotation

    // Snap the centre to the texel grid in light space.
    m_TexelWorld = (radius * 2.0f) / static_cast<float>(m_Resolution > 0 ? m_Resolution : 1);
    // With distance 64 and 1024 texels a texel is 0.0625 wide, so c.x = 10.1 becomes 161 * 0.0625
    // = 10.0625.
    glm::vec4 c = lightView * glm::vec4(centre.x, centre.y, centre.z, 1.0f);
    c.x = std::floor(c.x / m_TexelWorld) * m_TexelWorld;
    c.y = std::floor(c.y / m_TexelWorld) * m_TexelWorld;
    float depthRange = radius * 2.0f + 80.0f; // room for tall casters between the sun and the view
    glm::mat4 proj =
        glm::orthoLH_NO(c.x - radius, c.x + radius, c.y - radius, c.y + radius, c.z - depthRange, c.z + radius * 1.5f);
    m_LightViewProj = proj * lightView;
    // Scales first, then shifts, taking clip -1..1 to 0..1 for depth as well as x and y.
    glm::mat4 bias = glm::translate(glm::mat4(1.0f), glm::vec3(0.5f)) * glm::scale(glm::mat4(1.0f), glm::vec3(0.5f));
    m_Lookup = bias * m_LightViewProj;
}

} // namespace engine
