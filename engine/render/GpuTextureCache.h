#pragma once
#include <GLES3/gl3.h>

#include <cstdint>
#include <memory>
#include <unordered_map>

namespace engine {

class Texture;
namespace detail {
struct Anchor;
}

/// Uploads textures on first use and after they change; frees the copies of textures that are gone.
class GpuTextureCache {
  public:
    GpuTextureCache() = default;
    ~GpuTextureCache();
    GpuTextureCache(const GpuTextureCache&) = delete;
    GpuTextureCache& operator=(const GpuTextureCache&) = delete;

    /// 0 for an empty texture.
    GLuint Get(const Texture& texture, long long frame);
    void Collect(long long frame);
    void Clear();

  private:
    struct Entry {
        GLuint id = 0;
        uint64_t version = 0;
        std::shared_ptr<detail::Anchor> anchor;
        long long lastUsed = 0;
    };
    std::unordered_map<int, Entry> m_Textures;
};

} // namespace engine
