/*
 * Turns pairs of GLSL sources into a linked GL program and looks up its uniforms. Build compiles
 * both stages through Compile, links them and stores the result only on success; Uniform then
 * answers from a cache that belongs to that program. Both need a current GL context.
 */
#include "engine/render/ShaderProgram.h"

#include "engine/core/Log.h"

#include <vector>

namespace engine {

namespace {
GLuint Compile(GLenum type, const std::string& source, const std::string& label) {
    GLuint s = glCreateShader(type);
    const char* src = source.c_str();
    glShaderSource(s, 1, &src, nullptr);
    glCompileShader(s);
    GLint ok = 0;
    glGetShaderiv(s, GL_COMPILE_STATUS, &ok);
    if (!ok) {
        GLint len = 0;
        glGetShaderiv(s, GL_INFO_LOG_LENGTH, &len);
        // The length GL reports includes the closing zero and is 0 when there is no log, so one
        // zero byte is the least that keeps log.data() a valid string.
        std::vector<char> log(static_cast<size_t>(len > 1 ? len : 1), '\0');
        glGetShaderInfoLog(s, len, nullptr, log.data());
        Log::Error("Shader '" + label + "' (" + (type == GL_VERTEX_SHADER ? "vertex" : "fragment") +
                   ") failed to compile: " + log.data());
        glDeleteShader(s);
        return 0;
    }
    return s;
}
} // namespace

ShaderProgram::~ShaderProgram() {
    if (m_Program) glDeleteProgram(m_Program);
}

bool ShaderProgram::Build(const std::string& label, const char* vertex, const char* fragment,
                          const std::string& defines) {
    std::string head = "#version 300 es\n" + defines;
    GLuint vs = Compile(GL_VERTEX_SHADER, head + vertex, label);
    // A failed vertex stage skips the fragment stage, so only vs can be left over to delete below.
    GLuint fs = vs ? Compile(GL_FRAGMENT_SHADER, head + fragment, label) : 0;
    if (!vs || !fs) {
        if (vs) glDeleteShader(vs);
        return false;
    }
    GLuint p = glCreateProgram();
    glAttachShader(p, vs);
    glAttachShader(p, fs);
    glLinkProgram(p);
    glDeleteShader(vs);
    glDeleteShader(fs);
    GLint ok = 0;
    glGetProgramiv(p, GL_LINK_STATUS, &ok);
    if (!ok) {
        GLint len = 0;
        glGetProgramiv(p, GL_INFO_LOG_LENGTH, &len);
        std::vector<char> log(static_cast<size_t>(len > 1 ? len : 1), '\0');
        glGetProgramInfoLog(p, len, nullptr, log.data());
        Log::Error("Shader '" + label + "' failed to link: " + log.data());
        glDeleteProgram(p);
        return false;
    }
    // The old program goes only now, so a failed rebuild leaves it usable. Locations are valid for
    // one program, hence the cleared cache.
    if (m_Program) glDeleteProgram(m_Program);
    m_Program = p;
    m_Uniforms.clear();
    return true;
}

GLint ShaderProgram::Uniform(const char* name) {
    auto it = m_Uniforms.find(name);
    if (it != m_Uniforms.end()) return it->second;
    GLint loc = glGetUniformLocation(m_Program, name);
    // A -1 is cached too, so a missing name is asked of GL once per Build.
    m_Uniforms.emplace(name, loc);
    return loc;
}

} // namespace engine
