#pragma once

#include "platform/window/gl.hpp"

namespace kw::window {

// The surface textures on the GPU: two 2D array textures (colour, detail) with every layer of
// surface_textures(), mipmapped, repeating, trilinear and anisotropic where the driver offers
// it. Needs a current OpenGL 3.3 core context for its whole life.
class SurfaceTextureArray {
public:
    SurfaceTextureArray();
    ~SurfaceTextureArray();
    SurfaceTextureArray(const SurfaceTextureArray&) = delete;
    SurfaceTextureArray& operator=(const SurfaceTextureArray&) = delete;

    // Binds the colour array to texture unit `albedo_unit` and the detail array to
    // `detail_unit`.
    void bind(int albedo_unit, int detail_unit) const;

private:
    GLuint albedo_ = 0;
    GLuint detail_ = 0;
};

}  // namespace kw::window
