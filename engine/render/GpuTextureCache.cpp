/*
 * Keeps one GL texture per engine texture, keyed by instance ID, and uploads the pixels again when
 * the version changes. Get stamps each use with the frame number, which Collect compares with its
 * limit to drop idle entries. Every path that touches GL needs a current context, including the
 * destructor.
 */
#include "engine/render/GpuTextureCache.h"

#include "engine/render/Texture.h"

namespace engine {

namespace {
constexpr long long k_UnusedFrames = 600;
}

GpuTextureCache::~GpuTextureCache() { Clear(); }

void GpuTextureCache::Clear() {
    for (auto& [id, e] : m_Textures)
        if (e.id) glDeleteTextures(1, &e.id);
    m_Textures.clear();
}

GLuint GpuTextureCache::Get(const Texture& t, long long frame) {
    if (t.width() <= 0 || t.height() <= 0) return 0;
    Entry& e = m_Textures[t.GetInstanceID()];
    e.lastUsed = frame;
    // A hit binds nothing, while an upload replaces the active unit's 2D binding, so callers bind
    // the returned name themselves.
    if (e.id && e.version == t.version()) return e.id;
    if (!e.id) glGenTextures(1, &e.id);
    e.anchor = t.anchor();
    e.version = t.version();
    glBindTexture(GL_TEXTURE_2D, e.id);
    glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, t.width(), t.height(), 0, GL_RGBA, GL_UNSIGNED_BYTE, t.pixels().data());
    // Runs after level 0 is filled, since the smaller levels are computed from it and the smooth
    // filter samples them.
    glGenerateMipmap(GL_TEXTURE_2D);
    GLint wrap = t.repeat ? GL_REPEAT : GL_CLAMP_TO_EDGE;
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, wrap);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, wrap);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, t.smooth ? GL_LINEAR_MIPMAP_LINEAR : GL_NEAREST);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, t.smooth ? GL_LINEAR : GL_NEAREST);
    return e.id;
}

void GpuTextureCache::Collect(long long frame) {
    for (auto it = m_Textures.begin(); it != m_Textures.end();) {
        Entry& e = it->second;
        if (!e.anchor || !e.anchor->target || frame - e.lastUsed > k_UnusedFrames) {
            if (e.id) glDeleteTextures(1, &e.id);
            it = m_Textures.erase(it);
        } else {
            ++it;
        }
    }
}

} // namespace engine
