/*
 * Decodes an image file and hands it to SDL as the window's icon, returning the reason as text
 * when a step fails.
 */
#include "platform/window/window_icon.hpp"

#include <SDL2/SDL.h>
#include <stb/stb_image.h>

#include <memory>

namespace kw::window {

std::string set_window_icon(SDL_Window* window, const std::filesystem::path& file) {
    int width = 0;
    int height = 0;
    int channels = 0;
    const std::unique_ptr<stbi_uc, void (*)(void*)> pixels(
        stbi_load(file.c_str(), &width, &height, &channels, 4), stbi_image_free);
    if (pixels == nullptr)
        return "cannot read " + file.string() + ": " + stbi_failure_reason();
    // The surface borrows the decoded pixels instead of copying them, so they must outlive it. A
    // row is width * 4 bytes because four channels were requested.
    SDL_Surface* surface = SDL_CreateRGBSurfaceWithFormatFrom(pixels.get(), width, height, 32,
                                                              width * 4, SDL_PIXELFORMAT_RGBA32);
    if (surface == nullptr)
        return std::string("cannot use ") + file.string() + ": " + SDL_GetError();
    SDL_SetWindowIcon(window, surface);
    SDL_FreeSurface(surface);
    return {};
}

}  // namespace kw::window
