/*
 * Makes off-screen framebuffers, copies them to other framebuffers and saves pixels as PNG files.
 * A caller binds a target, draws, then either blits it on or calls write_png, which reads whatever
 * framebuffer is bound for reading at that moment. All of it needs a current OpenGL context, the
 * destructor included.
 */
#include "platform/window/frame_capture.hpp"

#include <stb/stb_image_write.h>

#include <algorithm>
#include <stdexcept>
#include <vector>

#include "platform/window/replace_file.hpp"

namespace kw::window {

OffscreenTarget::OffscreenTarget(glm::ivec2 size, int samples)
    : size_(size), samples_(std::max(1, samples)) {
    // Zero samples asks OpenGL for ordinary single-sampled storage, so one call serves both kinds.
    const GLsizei sampled = samples_ > 1 ? samples_ : 0;
    glGenFramebuffers(1, &fbo_);
    glBindFramebuffer(GL_FRAMEBUFFER, fbo_);
    glGenRenderbuffers(1, &color_);
    glBindRenderbuffer(GL_RENDERBUFFER, color_);
    glRenderbufferStorageMultisample(GL_RENDERBUFFER, sampled, GL_RGBA8, size.x, size.y);
    glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_RENDERBUFFER, color_);
    glGenRenderbuffers(1, &depth_);
    glBindRenderbuffer(GL_RENDERBUFFER, depth_);
    glRenderbufferStorageMultisample(GL_RENDERBUFFER, sampled, GL_DEPTH_COMPONENT24, size.x,
                                     size.y);
    glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_RENDERBUFFER, depth_);
    const GLenum status = glCheckFramebufferStatus(GL_FRAMEBUFFER);
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
    // The destructor does not run for an object whose constructor throws, so the three names are
    // released here.
    if (status != GL_FRAMEBUFFER_COMPLETE) {
        glDeleteRenderbuffers(1, &depth_);
        glDeleteRenderbuffers(1, &color_);
        glDeleteFramebuffers(1, &fbo_);
        throw std::runtime_error(
            "no off-screen framebuffer of " + std::to_string(size.x) + "x" +
            std::to_string(size.y) +
            (samples_ > 1 ? " at " + std::to_string(samples_) + " samples" : std::string()));
    }
}

OffscreenTarget::~OffscreenTarget() {
    glDeleteRenderbuffers(1, &depth_);
    glDeleteRenderbuffers(1, &color_);
    glDeleteFramebuffers(1, &fbo_);
}

void OffscreenTarget::bind() const {
    glBindFramebuffer(GL_FRAMEBUFFER, fbo_);
}

void OffscreenTarget::blit_to(GLuint target, glm::ivec2 size) const {
    glBindFramebuffer(GL_READ_FRAMEBUFFER, fbo_);
    glBindFramebuffer(GL_DRAW_FRAMEBUFFER, target);
    // Equal sizes copy texel for texel; linear filtering is for a stretch. OpenGL refuses to scale
    // a multisampled source, hence the size rule for those.
    glBlitFramebuffer(0, 0, size_.x, size_.y, 0, 0, size.x, size.y, GL_COLOR_BUFFER_BIT,
                      size == size_ ? GL_NEAREST : GL_LINEAR);
    glBindFramebuffer(GL_FRAMEBUFFER, target);
}

std::string write_png(const std::filesystem::path& file, glm::ivec2 size) {
    std::vector<unsigned char> pixels(static_cast<std::size_t>(size.x) *
                                      static_cast<std::size_t>(size.y) * 3);
    // Rows are packed without padding, as the buffer is sized. With the default alignment of 4, a
    // row 5 pixels wide would take 16 bytes instead of 15 and the read would run past the end.
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    glReadPixels(0, 0, size.x, size.y, GL_RGB, GL_UNSIGNED_BYTE, pixels.data());
    // OpenGL's rows start at the bottom.
    stbi_flip_vertically_on_write(1);
    std::vector<unsigned char> png;
    // stb takes a plain function pointer, so the lambda captures nothing and gets the vector
    // through `context`. It may be called several times, so it appends.
    const auto append = [](void* context, void* data, int n) {
        auto* out = static_cast<std::vector<unsigned char>*>(context);
        const auto* bytes = static_cast<const unsigned char*>(data);
        out->insert(out->end(), bytes, bytes + n);
    };
    if (stbi_write_png_to_func(append, &png, size.x, size.y, 3, pixels.data(), size.x * 3) == 0)
        return "cannot encode " + file.string();
    return replace_file(file, png);
}

}  // namespace kw::window
