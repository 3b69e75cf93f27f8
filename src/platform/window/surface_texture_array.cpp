/*
 * Copies the generated surface layers into two OpenGL array textures, one from the albedo bytes
 * and one from the detail bytes. The constructor settles the anisotropy once and runs the same
 * upload for both. Layer i of each array is entry i of surface_textures(), so one index selects
 * matching colour and detail. The first construction may also pay for generating the textures.
 */
#include "platform/window/surface_texture_array.hpp"

#include <algorithm>
#include <cstring>

#include "platform/window/surface_textures.hpp"

namespace kw::window {
namespace {

// Beyond four the far city gains little and the software renderer pays for every extra tap.
constexpr float kMaxAnisotropy = 1.0f;

bool has_extension(const char* name) {
    GLint count = 0;
    glGetIntegerv(GL_NUM_EXTENSIONS, &count);
    // A core profile no longer accepts GL_EXTENSIONS in glGetString, so the names are read one at
    // a time and compared whole.
    for (GLint i = 0; i < count; ++i) {
        const auto* extension =
            reinterpret_cast<const char*>(glGetStringi(GL_EXTENSIONS, static_cast<GLuint>(i)));
        if (extension != nullptr && std::strcmp(extension, name) == 0)
            return true;
    }
    return false;
}

GLuint upload(std::vector<std::uint8_t> SurfaceTexture::*member, float anisotropy) {
    GLuint id = 0;
    glGenTextures(1, &id);
    glBindTexture(GL_TEXTURE_2D_ARRAY, id);
    // Reserves level 0 for all layers without data; the loop then fills one layer per call.
    glTexImage3D(GL_TEXTURE_2D_ARRAY, 0, GL_RGBA8, kSurfaceTextureSize, kSurfaceTextureSize,
                 static_cast<GLsizei>(kSurfaces), 0, GL_RGBA, GL_UNSIGNED_BYTE, nullptr);
    const auto& layers = surface_textures();
    for (std::size_t i = 0; i < kSurfaces; ++i) {
        glTexSubImage3D(GL_TEXTURE_2D_ARRAY, 0, 0, 0, static_cast<GLint>(i), kSurfaceTextureSize,
                        kSurfaceTextureSize, 1, GL_RGBA, GL_UNSIGNED_BYTE,
                        (layers[i].*member).data());
    }
    // Has to follow the last layer's upload, as the smaller levels are computed from level 0 as it
    // stands now.
    glGenerateMipmap(GL_TEXTURE_2D_ARRAY);
    glTexParameteri(GL_TEXTURE_2D_ARRAY, GL_TEXTURE_MIN_FILTER, GL_LINEAR_MIPMAP_LINEAR);
    glTexParameteri(GL_TEXTURE_2D_ARRAY, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D_ARRAY, GL_TEXTURE_WRAP_S, GL_REPEAT);
    glTexParameteri(GL_TEXTURE_2D_ARRAY, GL_TEXTURE_WRAP_T, GL_REPEAT);
    // Half a level sharper than the footprint: the grain stays without shimmering.
    glTexParameterf(GL_TEXTURE_2D_ARRAY, GL_TEXTURE_LOD_BIAS, -0.5f);
    if (anisotropy > 1.0f)
        glTexParameterf(GL_TEXTURE_2D_ARRAY, GL_TEXTURE_MAX_ANISOTROPY_EXT, anisotropy);
    glBindTexture(GL_TEXTURE_2D_ARRAY, 0);
    return id;
}

}  // namespace

SurfaceTextureArray::SurfaceTextureArray() {
    float anisotropy = 1.0f;
    if (has_extension("GL_EXT_texture_filter_anisotropic") ||
        has_extension("GL_ARB_texture_filter_anisotropic")) {
        // This limit may only be queried when one of the extensions is present; otherwise the
        // value stays at 1 and upload leaves the parameter alone.
        glGetFloatv(GL_MAX_TEXTURE_MAX_ANISOTROPY_EXT, &anisotropy);
        anisotropy = std::min(anisotropy, kMaxAnisotropy);
    }
    albedo_ = upload(&SurfaceTexture::albedo, anisotropy);
    detail_ = upload(&SurfaceTexture::detail, anisotropy);
}

SurfaceTextureArray::~SurfaceTextureArray() {
    glDeleteTextures(1, &albedo_);
    glDeleteTextures(1, &detail_);
}

void SurfaceTextureArray::bind(int albedo_unit, int detail_unit) const {
    glActiveTexture(static_cast<GLenum>(GL_TEXTURE0 + albedo_unit));
    glBindTexture(GL_TEXTURE_2D_ARRAY, albedo_);
    glActiveTexture(static_cast<GLenum>(GL_TEXTURE0 + detail_unit));
    glBindTexture(GL_TEXTURE_2D_ARRAY, detail_);
    // Leaves unit 0 active, so later texture calls that don't choose a unit act there. The two
    // units must differ, or the detail array would replace the colour array.
    glActiveTexture(GL_TEXTURE0);
}

}  // namespace kw::window
