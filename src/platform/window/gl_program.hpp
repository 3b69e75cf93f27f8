#pragma once

#include <glm/glm.hpp>
#include <string>

#include "platform/window/gl.hpp"

namespace kw::window {

// A linked vertex + fragment shader program. Throws std::runtime_error with the driver's log
// when a stage does not compile or the program does not link.
class GlProgram {
public:
    GlProgram(const std::string& name, const char* vertex, const char* fragment);
    ~GlProgram();
    GlProgram(const GlProgram&) = delete;
    GlProgram& operator=(const GlProgram&) = delete;

    void use() const { glUseProgram(id_); }
    GLint location(const char* uniform) const { return glGetUniformLocation(id_, uniform); }
    void set(const char* uniform, int v) const { glUniform1i(location(uniform), v); }
    void set(const char* uniform, float v) const { glUniform1f(location(uniform), v); }
    void set(const char* uniform, glm::vec2 v) const;
    void set(const char* uniform, glm::vec3 v) const;
    void set(const char* uniform, glm::vec4 v) const;
    void set(const char* uniform, const glm::mat4& m) const;

private:
    GLuint id_ = 0;
};

}  // namespace kw::window
