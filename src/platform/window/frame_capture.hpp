#pragma once

#include <filesystem>
#include <glm/glm.hpp>
#include <string>

#include "platform/window/gl.hpp"

namespace kw::window {

// An off-screen colour + depth framebuffer, for screenshots larger than the window, for drawing
// the scene at another scale or multisampled, and for a camera's view drawn smaller.
class OffscreenTarget {
public:
    // `samples` per pixel (1: not multisampled). Throws std::runtime_error when the driver
    // cannot make one of that size and samples.
    explicit OffscreenTarget(glm::ivec2 size, int samples = 1);
    ~OffscreenTarget();
    OffscreenTarget(const OffscreenTarget&) = delete;
    OffscreenTarget& operator=(const OffscreenTarget&) = delete;

    void bind() const;
    glm::ivec2 size() const { return size_; }
    int samples() const { return samples_; }
    // Copies the picture into the framebuffer `target` (0: the window's), stretched to `size`
    // and filtered; a multisampled one must keep its size. Leaves `target` bound.
    void blit_to(GLuint target, glm::ivec2 size) const;
    // The same into another target, which it resolves into when multisampled.
    void blit_to(const OffscreenTarget& target) const { blit_to(target.fbo_, target.size_); }

private:
    glm::ivec2 size_;
    int samples_;
    GLuint fbo_ = 0;
    GLuint color_ = 0;
    GLuint depth_ = 0;
};

// Writes the bound read framebuffer's `size` pixels as an RGB PNG at `file` (top row first),
// creating its folder; the file is whole or untouched (replace_file). Returns an error
// message, or empty on success.
std::string write_png(const std::filesystem::path& file, glm::ivec2 size);

}  // namespace kw::window
