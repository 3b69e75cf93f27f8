#include <gtest/gtest.h>

#include <cmath>
#include <fstream>

#include "window_fixture.hpp"

namespace kw::app {
namespace {

using namespace testing;

float brightness(glm::ivec3 c) {
    return 0.299f * c.r + 0.587f * c.g + 0.114f * c.b;
}

// Share of the pixels below `top` (not sky) whose brightness differs from their right or lower
// neighbour's by more than 6 of 255: large flat faces score low, textured surfaces high.
double textured_share(const Picture& p, int top) {
    int counted = 0;
    int textured = 0;
    for (int y = top; y + 1 < p.height; ++y) {
        for (int x = 0; x + 1 < p.width; ++x) {
            const glm::ivec3 c = p.at(x, y);
            if (sky_blue(c))
                continue;
            ++counted;
            const float b = brightness(c);
            textured += std::abs(b - brightness(p.at(x + 1, y))) > 6.0f ||
                                std::abs(b - brightness(p.at(x, y + 1))) > 6.0f
                            ? 1
                            : 0;
        }
    }
    return counted > 0 ? static_cast<double>(textured) / counted : 0.0;
}

// Mission 1 after its briefing, as a player first sees the city, at each graphics quality of
// the settings file: the medium and high ones must read as textured surfaces, the low one is
// the plain look.
TEST_F(Window, TheCityReadsAsTexturedSurfacesAtMediumAndHighQualityAndPlainAtLow) {
    const struct {
        const char* quality;
        double min_share;
        double max_share;
    } cases[] = {{"medium", 0.25, 1.0}, {"high", 0.25, 1.0}, {"low", 0.0, 0.2}};
    for (const auto& c : cases) {
        fs::create_directories(dir / "config" / "kestrelwatch");
        std::ofstream(dir / "config" / "kestrelwatch" / "settings.json")
            << "{\"quality\": \"" << c.quality << "\"}";
        const fs::path shot = dir / (std::string(c.quality) + ".png");
        // The briefing's Start button sits 50 reference pixels below the centre.
        const int code = run({"--level", "1", "--frames", "120", "--click", "640,410@0.2",
                              "--screenshot", shot.string()});
        SKIP_WITHOUT_WINDOW(code);
        ASSERT_EQ(code, 0) << log;
        const Picture p = read_png(shot);
        ASSERT_EQ(p.height, 720) << shot;
        // The horizon of the start's view lies near the middle of the picture.
        const double share = textured_share(p, 340);
        EXPECT_GE(share, c.min_share) << c.quality << " " << shot;
        EXPECT_LE(share, c.max_share) << c.quality << " " << shot;
    }
}

}  // namespace
}  // namespace kw::app
