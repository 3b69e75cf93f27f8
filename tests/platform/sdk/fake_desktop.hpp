#pragma once

#include <SDL.h>
#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <string>

namespace kw::sdk::testing {

// SDL's video on its dummy driver, so the share service hands links to the desktop, and a PATH
// whose only program is an "xdg-open" that runs `handler` (no xdg-open at all when empty).
class FakeDesktop {
public:
    explicit FakeDesktop(const std::string& handler) {
        const char* path = std::getenv("PATH");
        saved_path_ = path != nullptr ? path : "";
        bin_ = std::filesystem::path(::testing::TempDir()) /
               ("kw_desktop_" + std::to_string(::getpid()));
        std::filesystem::remove_all(bin_);
        std::filesystem::create_directories(bin_);
        if (!handler.empty())
            std::filesystem::create_symlink(handler, bin_ / "xdg-open");
        ::setenv("PATH", bin_.c_str(), 1);
        SDL_SetHint(SDL_HINT_VIDEODRIVER, "dummy");
        EXPECT_EQ(SDL_InitSubSystem(SDL_INIT_VIDEO), 0) << SDL_GetError();
    }
    ~FakeDesktop() {
        SDL_QuitSubSystem(SDL_INIT_VIDEO);
        ::setenv("PATH", saved_path_.c_str(), 1);
        std::filesystem::remove_all(bin_);
    }
    FakeDesktop(const FakeDesktop&) = delete;
    FakeDesktop& operator=(const FakeDesktop&) = delete;

private:
    std::string saved_path_;
    std::filesystem::path bin_;
};

}  // namespace kw::sdk::testing
