/*
 * Renders to a framebuffer of any size the driver allows and saves the pixels as a PNG.
 * OffscreenTarget owns the OpenGL objects; write_png reads whichever framebuffer is bound for
 * reading, so the caller binds the target and draws before calling it. Both need the OpenGL
 * context to be current, and so does the target's destructor.
 */
#include "platform/window/frame_capture.hpp"

#include <stb/stb_image_write.h>
#include <stdexcept>
#include <system_error>
#include <vector>

namespace kw::window {

OffscreenTarget::OffscreenTarget(glm::ivec2 size) : size_(size) {
    glGenFramebuffers(1, &fbo_);
    glBindFramebuffer(GL_FRAMEBUFFER, fbo_);
    glGenRenderbuffers(1, &color_);
    glBindRenderbuffer(GL_RENDERBUFFER, color_);
    glRenderbufferStorage(GL_RENDERBUFFER, GL_RGBA8, size.x, size.y);
    glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_RENDERBUFFER, color_);
    glGenRenderbuffers(1, &depth_);
    glBindRenderbuffer(GL_RENDERBUFFER, depth_);
    glRenderbufferStorage(GL_RENDERBUFFER, GL_DEPTH_COMPONENT24, size.x, size.y);
    glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_RENDERBUFFER, depth_);
    // Asked while the new framebuffer is still bound, as the check applies to the binding.
    // Afterwards the default framebuffer is bound again, so a caller must call bind() before
    // drawing.
    const GLenum status = glCheckFramebufferStatus(GL_FRAMEBUFFER);
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
    if (status != GL_FRAMEBUFFER_COMPLETE) {
        // The destructor does not run when a constructor throws, so the three objects are deleted
        // by hand.
        glDeleteRenderbuffers(1, &depth_);
        glDeleteRenderbuffers(1, &color_);
        glDeleteFramebuffers(1, &fbo_);
        throw std::runtime_error("no off-screen framebuffer of " + std::to_string(size.x) + "x" +
                                 std::to_string(size.y));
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

std::string write_png(const std::filesystem::path& file, glm::ivec2 size) {
    // Three bytes per pixel, multiplied as size_t so that a large picture does not overflow int.
    std::vector<unsigned char> pixels(static_cast<std::size_t>(size.x) *
                                      static_cast<std::size_t>(size.y) * 3);
    // By default OpenGL pads each row to a multiple of 4 bytes. A picture 5 pixels wide has rows
    // of 15 bytes, which would be padded to 16, overrunning the buffer and slanting the image.
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    glReadPixels(0, 0, size.x, size.y, GL_RGB, GL_UNSIGNED_BYTE, pixels.data());
    std::error_code ec;
    if (file.has_parent_path())
        std::filesystem::create_directories(file.parent_path(), ec);
    // An existing folder is not an error, so this returns only when the folder could not be made.
    if (ec)
        return "cannot create " + file.parent_path().string() + ": " + ec.message();
    // OpenGL's rows start at the bottom.
    stbi_flip_vertically_on_write(1);
    const int stride = size.x * 3;
    if (stbi_write_png(file.c_str(), size.x, size.y, 3, pixels.data(), stride) == 0)
        return "cannot write " + file.string();
    return {};
}

}  // namespace kw::window
