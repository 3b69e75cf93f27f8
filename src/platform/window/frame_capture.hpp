#pragma once

#include <filesystem>
#include <glm/glm.hpp>
#include <string>

#include "platform/window/gl.hpp"

namespace kw::window {

// An off-screen colour + depth framebuffer, for screenshots larger than the window.
class OffscreenTarget {
public:
    // Throws std::runtime_error when the driver cannot make one of that size.
    explicit OffscreenTarget(glm::ivec2 size);
    ~OffscreenTarget();
    OffscreenTarget(const OffscreenTarget&) = delete;
    OffscreenTarget& operator=(const OffscreenTarget&) = delete;

    void bind() const;
    glm::ivec2 size() const { return size_; }

private:
    glm::ivec2 size_;
    GLuint fbo_ = 0;
    GLuint color_ = 0;
    GLuint depth_ = 0;
};

// Writes the bound read framebuffer's `size` pixels as an RGB PNG at `file` (top row first),
// creating its folder; the file is whole or untouched (replace_file). Returns an error
// message, or empty on success.
std::string write_png(const std::filesystem::path& file, glm::ivec2 size);

}  // namespace kw::window
