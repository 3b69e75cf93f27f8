/*
 * Runs the whole program from inside a test and turns its screenshot into pixels that can be
 * measured. A test on the fixture calls run, which adds its own save file and a 1280x720 window to
 * the arguments, keeps the error output in log and returns the exit code. That code goes through
 * the skip macro before anything is asserted, and the picture is then loaded and judged by single
 * pixels or by the share of a region that passes a colour test.
 */
#pragma once

#include <gtest/gtest.h>

#include <stb/stb_image.h>
#include <cstdlib>
#include <filesystem>
#include <glm/glm.hpp>
#include <sstream>
#include <string>
#include <vector>

#include "app/program.hpp"
#include "app/window_mode.hpp"
#include "state/flags.hpp"

namespace kw::app::testing {

namespace fs = std::filesystem;

// RGB pixels of a PNG file, top row first.
struct Picture {
    int width = 0;
    int height = 0;
    std::vector<unsigned char> rgb;

    // x and y must lie inside the picture. At a width of 1280, (10, 2) starts at byte (2 * 1280 +
    // 10) * 3 = 7710.
    glm::ivec3 at(int x, int y) const {
        const auto i = static_cast<std::size_t>((y * width + x) * 3);
        return {rgb[i], rgb[i + 1], rgb[i + 2]};
    }
    // Share of the pixels of the rectangle for which `test` holds.
    template <typename Test>
    double share(glm::ivec2 min, glm::ivec2 max, Test test) const {
        int hits = 0;
        // The max edge is exclusive: {0, 0} to {1280, 300} covers 384,000 pixels. The rectangle
        // must not be empty, since its area is the divisor.
        for (int y = min.y; y < max.y; ++y) {
            for (int x = min.x; x < max.x; ++x)
                hits += test(at(x, y)) ? 1 : 0;
        }
        return static_cast<double>(hits) / ((max.x - min.x) * (max.y - min.y));
    }
};

inline Picture read_png(const fs::path& file) {
    Picture p;
    int channels = 0;
    // The last argument forces three channels whatever the file holds, which the indexing in
    // Picture::at relies on.
    unsigned char* data = stbi_load(file.c_str(), &p.width, &p.height, &channels, 3);
    if (data != nullptr) {
        p.rgb.assign(data, data + static_cast<std::ptrdiff_t>(p.width) * p.height * 3);
        stbi_image_free(data);
    }
    return p;
}

inline bool sky_blue(glm::ivec3 c) {
    return c.b > 150 && c.b > c.r + 40;
}
inline bool white(glm::ivec3 c) {
    return c.r > 225 && c.g > 225 && c.b > 225;
}

// The windowed program under a display (Xvfb with Mesa's software OpenGL in CI); each test
// skips, saying why, where no OpenGL context can be made.
class Window : public ::testing::Test {
protected:
    void SetUp() override {
        dir = fs::path(::testing::TempDir()) /
              ("kw_window_" +
               std::string(::testing::UnitTest::GetInstance()->current_test_info()->name()));
        fs::remove_all(dir);
        fs::create_directories(dir);
        setenv("XDG_CONFIG_HOME", (dir / "config").c_str(), 1);
        save = (dir / "progress.db").string();
        // The program runs in the test's own process, so flags left by an earlier test would still
        // be set.
        state::reset_flags();
    }
    int run(std::vector<std::string> args) {
        args.insert(args.end(), {"--save", save, "--size", "1280x720"});
        std::ostringstream out;
        std::ostringstream err;
        const int code = run_program(args, out, err);
        log = err.str();
        return code;
    }
    fs::path dir;
    std::string save;
    std::string log;
};

// Use it directly in the body of a Window test: it reads the fixture's log, and GTEST_SKIP returns
// from the enclosing function.
#define SKIP_WITHOUT_WINDOW(code)                         \
    if ((code) == kNoWindow)                              \
    GTEST_SKIP() << "no OpenGL 3.3 context here (" << log \
                 << "); run the tests under xvfb-run -a -s \"-screen 0 1280x720x24\""

}  // namespace kw::app::testing
