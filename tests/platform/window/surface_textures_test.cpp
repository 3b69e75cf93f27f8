#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>

#include "platform/window/surface_textures.hpp"

namespace kw::window {
namespace {

constexpr int kSize = kSurfaceTextureSize;

int at(const std::vector<std::uint8_t>& texels, int x, int y, int channel) {
    return texels[static_cast<std::size_t>((y * kSize + x) * 4 + channel)];
}

// Mean step between neighbours across the wrap (last column to first, last row to first)
// and inside the layer: a seam shows as a line repeated over every wall and street.
TEST(SurfaceTextures, EveryLayerTilesWithoutASeam) {
    const auto& layers = surface_textures();
    for (std::size_t i = 0; i < kSurfaces; ++i) {
        for (const auto* texels : {&layers[i].albedo, &layers[i].detail}) {
            ASSERT_EQ(texels->size(), static_cast<std::size_t>(kSize * kSize * 4));
            double across = 0.0;
            double inside = 0.0;
            for (int j = 0; j < kSize; ++j) {
                for (int c = 0; c < 4; ++c) {
                    across += std::abs(at(*texels, kSize - 1, j, c) - at(*texels, 0, j, c)) +
                              std::abs(at(*texels, j, kSize - 1, c) - at(*texels, j, 0, c));
                    inside +=
                        std::abs(at(*texels, kSize / 2 - 1, j, c) - at(*texels, kSize / 2, j, c)) +
                        std::abs(at(*texels, j, kSize / 2 - 1, c) - at(*texels, j, kSize / 2, c));
                }
            }
            EXPECT_LE(across, inside * 1.5 + 4.0 * kSize) << "layer " << i;
        }
    }
}

// The shaders tint the grey layers by twice a colour, so their mean must stay near mid grey;
// brick carries its own clay colour. Flat normals point out of the face.
TEST(SurfaceTextures, GreyLayersAverageMidGreyAndNormalsFaceOutwards) {
    const struct {
        Surface surface;
        double min_mean;
        double max_mean;
    } cases[] = {{Surface::Brick, 70, 130},     {Surface::Plaster, 110, 145},
                 {Surface::Concrete, 110, 145}, {Surface::Gravel, 90, 145},
                 {Surface::Asphalt, 110, 145},  {Surface::Slabs, 110, 145}};
    for (const auto& c : cases) {
        const SurfaceTexture& t = surface_textures()[static_cast<std::size_t>(c.surface)];
        double sum = 0.0;
        int outward = 0;
        for (int y = 0; y < kSize; ++y) {
            for (int x = 0; x < kSize; ++x) {
                sum +=
                    (at(t.albedo, x, y, 0) + at(t.albedo, x, y, 1) + at(t.albedo, x, y, 2)) / 3.0;
                outward += at(t.detail, x, y, 2) > 128 ? 1 : 0;
            }
        }
        const double mean = sum / (kSize * kSize);
        EXPECT_GE(mean, c.min_mean) << static_cast<int>(c.surface);
        EXPECT_LE(mean, c.max_mean) << static_cast<int>(c.surface);
        EXPECT_EQ(outward, kSize * kSize) << static_cast<int>(c.surface);
    }
}

}  // namespace
}  // namespace kw::window
