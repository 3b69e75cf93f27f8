#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <vector>

namespace kw::window {

// The layers of the renderer's surface texture array, in order. Each tiles seamlessly.
enum class Surface { Brick, Plaster, Concrete, Gravel, Asphalt, Slabs, Clouds };
inline constexpr std::size_t kSurfaces = 7;
inline constexpr int kSurfaceTextureSize = 256;

// One layer, RGBA8 rows of kSurfaceTextureSize texels. `albedo`: colour (grey around 0.5 for
// the layers the renderer tints) and, in alpha, a coarse grime value. `detail`: the surface's
// normal in its own plane (x, y in red and green around 0.5, z in blue) and, in alpha, how
// open the texel is to the sky (0 in deep joints).
struct SurfaceTexture {
    std::vector<std::uint8_t> albedo;
    std::vector<std::uint8_t> detail;
};

// Every layer, made from seeded noise: the same bytes on every run. Made once per process.
const std::array<SurfaceTexture, kSurfaces>& surface_textures();

}  // namespace kw::window
