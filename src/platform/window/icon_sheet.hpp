#pragma once

#include <filesystem>
#include <glm/glm.hpp>
#include <string>
#include <string_view>
#include <vector>

#include "platform/window/gl.hpp"

struct ImDrawList;

namespace kw::window {

// The interface's icons (cash, gold, medic kit, sound, settings, lock, star, ...): one picture of
// square cells drawn by the icon tool (tools/icon) and the index beside it, the same path with
// ".json": {"cell": PIXELS, "columns": N, "icons": ["cash", ...]}, the cells row by row. Kept as
// one mipmapped texture while the OpenGL context lives.
class IconSheet {
public:
    // No icons: every draw reports none.
    IconSheet() = default;
    // Reads `png` and its index; throws std::runtime_error saying what is wrong with either.
    explicit IconSheet(const std::filesystem::path& png);
    ~IconSheet();
    IconSheet(const IconSheet&) = delete;
    IconSheet& operator=(const IconSheet&) = delete;

    bool has(std::string_view name) const;
    // Draws icon `name` as the largest square centred in min..max, tinted by `tint`, over a soft
    // shadow; false (nothing drawn) for a name the sheet lacks.
    bool draw(ImDrawList& list, std::string_view name, glm::vec2 min, glm::vec2 max,
              glm::vec4 tint) const;

private:
    GLuint texture_ = 0;
    glm::vec2 cell_uv_{0.0f};  // one cell's share of the picture
    int columns_ = 1;
    std::vector<std::string> names_;
};

}  // namespace kw::window
