#include <gtest/gtest.h>

#include <map>

#include "window_fixture.hpp"

namespace kw::app {
namespace {

using namespace testing;

// The share of the picture taken by its most common colour.
double commonest_colour_share(const Picture& p) {
    std::map<int, int> counts;
    int most = 0;
    for (int y = 0; y < p.height; ++y) {
        for (int x = 0; x < p.width; ++x) {
            const glm::ivec3 c = p.at(x, y);
            most = std::max(most, ++counts[(c.r << 16) | (c.g << 8) | c.b]);
        }
    }
    return static_cast<double>(most) / (static_cast<double>(p.width) * p.height);
}

// The main menu as a player first sees it: the city behind its panels, no flat colour filling
// the screen, and the icons of the top bar drawn from the sheet the build made (the cash
// icon's green banknote at the bar's left end).
TEST_F(Window, TheMenuShowsTheCityBehindItsPanelsAndTheIconsOfItsBar) {
    const fs::path shot = dir / "menu.png";
    const int code = run({"--scene", "UIScene", "--frames", "60", "--screenshot", shot.string()});
    SKIP_WITHOUT_WINDOW(code);
    ASSERT_EQ(code, 0) << log;
    EXPECT_EQ(log.find("no interface icons"), std::string::npos) << log;
    const Picture p = read_png(shot);
    ASSERT_EQ(p.width, 1280) << shot;
    EXPECT_LT(commonest_colour_share(p), 1.0 / 3.0) << shot;
    const double green = p.share({26, 20}, {58, 52}, [](glm::ivec3 c) {
        return c.g > 110 && c.g > c.r + 40 && c.g > c.b + 30;
    });
    EXPECT_GT(green, 0.15) << shot;
}

}  // namespace
}  // namespace kw::app
