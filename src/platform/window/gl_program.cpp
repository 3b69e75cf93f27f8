/*
 * Builds an OpenGL program from vertex and fragment source and writes its uniforms. The
 * constructor compiles both stages, links them and throws with the driver's log on failure,
 * leaving no GL object behind. Each set() looks its uniform up by name and writes to the program
 * in use, so use() has to come first.
 */
#include "platform/window/gl_program.hpp"

#include <glm/gtc/type_ptr.hpp>
#include <stdexcept>

namespace kw::window {
namespace {

GLuint compile(const std::string& name, GLenum stage, const char* source) {
    const GLuint shader = glCreateShader(stage);
    glShaderSource(shader, 1, &source, nullptr);
    glCompileShader(shader);
    GLint ok = 0;
    glGetShaderiv(shader, GL_COMPILE_STATUS, &ok);
    if (ok == GL_FALSE) {
        char log[2048] = {};
        // The log belongs to the shader and must be read before the delete; text beyond the buffer
        // is cut.
        glGetShaderInfoLog(shader, sizeof log, nullptr, log);
        glDeleteShader(shader);
        throw std::runtime_error("shader " + name +
                                 (stage == GL_VERTEX_SHADER ? " (vertex)" : " (fragment)") +
                                 " does not compile: " + log);
    }
    return shader;
}

}  // namespace

GlProgram::GlProgram(const std::string& name, const char* vertex, const char* fragment) {
    const GLuint vs = compile(name, GL_VERTEX_SHADER, vertex);
    GLuint fs = 0;
    // The vertex shader is a bare handle that nothing else would free.
    try {
        fs = compile(name, GL_FRAGMENT_SHADER, fragment);
    } catch (...) {
        glDeleteShader(vs);
        throw;
    }
    id_ = glCreateProgram();
    glAttachShader(id_, vs);
    glAttachShader(id_, fs);
    glLinkProgram(id_);
    // Attached shaders are only marked here; they go when the program is deleted.
    glDeleteShader(vs);
    glDeleteShader(fs);
    GLint ok = 0;
    glGetProgramiv(id_, GL_LINK_STATUS, &ok);
    if (ok == GL_FALSE) {
        char log[2048] = {};
        glGetProgramInfoLog(id_, sizeof log, nullptr, log);
        glDeleteProgram(id_);
        throw std::runtime_error("shader " + name + " does not link: " + log);
    }
}

GlProgram::~GlProgram() {
    glDeleteProgram(id_);
}

// A name the linked program lacks gives location -1, which OpenGL silently ignores.
void GlProgram::set(const char* uniform, glm::vec2 v) const {
    glUniform2fv(location(uniform), 1, glm::value_ptr(v));
}
void GlProgram::set(const char* uniform, glm::vec3 v) const {
    glUniform3fv(location(uniform), 1, glm::value_ptr(v));
}
void GlProgram::set(const char* uniform, glm::vec4 v) const {
    glUniform4fv(location(uniform), 1, glm::value_ptr(v));
}
void GlProgram::set(const char* uniform, const glm::mat4& m) const {
    // glm stores columns first, as OpenGL expects, so no transpose.
    glUniformMatrix4fv(location(uniform), 1, GL_FALSE, glm::value_ptr(m));
}

}  // namespace kw::window
