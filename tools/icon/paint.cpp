/*
 * Saves RGBA pixels as a PNG through stb, with rows packed at width * 4 bytes.
 */
#include "icon/paint.hpp"

#include <stb/stb_image_write.h>

namespace kw::icon {

bool write_png(const std::string& file, int width, int height,
               const std::vector<unsigned char>& rgba) {
    return stbi_write_png(file.c_str(), width, height, 4, rgba.data(), width * 4) != 0;
}

}  // namespace kw::icon
