// Draws the game's icon, a scope reticle over a kestrel's wings on a dusk sky, as a square PNG;
// or, with --interface, the sheet of the interface's icons and its index.
// Usage: make_icon FILE SIZE | make_icon --interface PNG INDEX
#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstdio>
#include <string>
#include <vector>

#include "icon/interface_icons.hpp"
#include "icon/paint.hpp"

namespace {

using kw::icon::coverage;
using kw::icon::over;
using kw::icon::Rgba;

float rounded_square(float x, float y, float half, float radius) {
    return kw::icon::box({x, y}, {0, 0}, half, half, radius);
}

// Distance to a wing: a thin crescent swept back from the body.
float wing(float x, float y) {
    constexpr float kSpan = 0.62f;
    const float ax = std::abs(x);
    // Height above the middle line, as y grows downwards: 0.05 at the body, about 0.086 near u =
    // 0.25, and 0.012 at the tip.
    auto curve = [](float u) { return 0.05f + 0.28f * u - 0.55f * u * u; };
    // Past the tip, measure to the tip point, or the curve would run on to the border.
    if (ax > kSpan)
        return std::hypot(ax - kSpan, y + curve(kSpan));
    const float thickness = 0.07f * (1.0f - ax / kSpan);
    return std::abs(y + curve(ax)) - std::max(thickness, 0.004f);
}

// Layers are painted back to front, so their order decides what covers what. x and y run from -1
// to 1, and px is one pixel in those units.
Rgba pixel(float x, float y, float px) {
    Rgba c{0, 0, 0, 0};
    // Background: dusk gradient in a rounded square.
    const float t = (y + 1.0f) * 0.5f;
    const Rgba sky{0.12f + 0.5f * t, 0.16f + 0.25f * t, 0.28f + 0.05f * t, 1.0f};
    c = over(c, {sky.r, sky.g, sky.b, coverage(rounded_square(x, y, 0.96f, 0.22f), px)});
    // Kestrel.
    const float body = std::hypot(x / 0.07f, (y - 0.02f) / 0.2f) - 1.0f;
    // The ellipse value is a ratio, not a length; times 0.07 it is close enough to a distance for
    // the soft edge. min joins the body and wings.
    const float bird = std::min(wing(x, y), body * 0.07f);
    c = over(c, {0.08f, 0.07f, 0.07f, coverage(bird, px)});
    // Reticle ring and cross hairs.
    const float r = std::hypot(x, y);
    c = over(c, {0.95f, 0.72f, 0.25f, coverage(std::abs(r - 0.7f) - 0.045f, px)});
    const bool in_lens = r < 0.66f;
    const float gap = 0.16f;
    // Within the gap around the centre an arm counts as 1.0 away, which leaves the middle open for
    // the dot.
    const float lines =
        std::min(std::abs(x) > gap ? std::abs(y) : 1.0f, std::abs(y) > gap ? std::abs(x) : 1.0f) -
        0.012f;
    if (in_lens)
        c = over(c, {0.95f, 0.72f, 0.25f, coverage(lines, px) * 0.9f});
    c = over(c, {0.85f, 0.12f, 0.1f, coverage(r - 0.035f, px)});
    return c;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc == 4 && std::string(argv[1]) == "--interface") {
        const std::string error = kw::icon::write_interface_icons(argv[2], argv[3], 128);
        if (!error.empty()) {
            std::fprintf(stderr, "make_icon: %s\n", error.c_str());
            return 1;
        }
        return 0;
    }
    int size = 0;
    if (argc != 3 ||
        std::from_chars(argv[2], argv[2] + std::char_traits<char>::length(argv[2]), size).ec !=
            std::errc() ||
        size < 16 || size > 1024) {
        std::fprintf(stderr,
                     "usage: make_icon FILE SIZE (16..1024) | make_icon --interface PNG INDEX\n");
        return 2;
    }
    std::vector<unsigned char> out(static_cast<std::size_t>(size) * size * 4);
    const float px = 2.0f / static_cast<float>(size);
    for (int j = 0; j < size; ++j) {
        for (int i = 0; i < size; ++i) {
            const float x = (static_cast<float>(i) + 0.5f) * px - 1.0f;
            const float y = (static_cast<float>(j) + 0.5f) * px - 1.0f;
            kw::icon::store(pixel(x, y, px), &out[(static_cast<std::size_t>(j) * size + i) * 4]);
        }
    }
    if (!kw::icon::write_png(argv[1], size, size, out)) {
        std::fprintf(stderr, "make_icon: cannot write %s\n", argv[1]);
        return 1;
    }
    return 0;
}
