#pragma once
#include <GLES3/gl3.h>

#include <string>
#include <unordered_map>

namespace engine {

/// A linked GLSL ES 3.00 program with a cache of uniform locations.
class ShaderProgram {
  public:
    ShaderProgram() = default;
    ~ShaderProgram();
    ShaderProgram(const ShaderProgram&) = delete;
    ShaderProgram& operator=(const ShaderProgram&) = delete;

    /// Compiles and links; `defines` lines go right after the version line. On failure logs the
    /// compiler's message naming `label` and returns false.
    bool Build(const std::string& label, const char* vertex, const char* fragment, const std::string& defines = {});
    bool valid() const { return m_Program != 0; }
    void Use() const { glUseProgram(m_Program); }
    /// -1 for uniforms the compiler removed or that do not exist.
    GLint Uniform(const char* name);

  private:
    GLuint m_Program = 0;
    std::unordered_map<std::string, GLint> m_Uniforms;
};

} // namespace engine
