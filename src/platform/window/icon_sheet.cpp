/*
 * Loads a PNG of equal square cells and draws single icons from it by name into an ImGui draw
 * list. A JSON file beside the image gives the cell size, the column count and the names, whose
 * order is the order of the cells, row by row. The constructor checks both files before it creates
 * the texture, so draw() can turn a name's position straight into texture coordinates.
 * Construction and destruction need a current OpenGL context.
 */
#include "platform/window/icon_sheet.hpp"

#include <imgui.h>
#include <stb/stb_image.h>

#include <algorithm>
#include <fstream>
#include <memory>
#include <nlohmann/json.hpp>
#include <stdexcept>

#include "platform/window/imgui_convert.hpp"

namespace kw::window {
namespace {

struct Index {
    int cell = 0;
    int columns = 0;
    std::vector<std::string> names;
};

// Throws std::runtime_error with the file's path on any content it does not accept.
Index read_index(const std::filesystem::path& file) {
    std::ifstream in(file);
    if (!in)
        throw std::runtime_error("cannot read " + file.string());
    // Parsing without exceptions gives a discarded value for broken JSON, which is then reported
    // with the file's name like the other errors.
    const nlohmann::json j = nlohmann::json::parse(in, nullptr, false);
    const auto bad = [&](const std::string& why) {
        return std::runtime_error(file.string() + ": " + why);
    };
    if (j.is_discarded() || !j.is_object())
        throw bad("not a JSON object");
    Index index;
    // The lower bound keeps `columns` from being a zero divisor later; the upper one keeps columns
    // times cell, at most 16,777,216, within an int.
    const auto whole = [&](const char* key) {
        const auto it = j.find(key);
        if (it == j.end() || !it->is_number_integer() || it->get<long long>() < 1 ||
            it->get<long long>() > 4096)
            throw bad(std::string("\"") + key + "\" is not a whole number from 1 to 4096");
        return static_cast<int>(it->get<long long>());
    };
    index.cell = whole("cell");
    index.columns = whole("columns");
    const auto icons = j.find("icons");
    if (icons == j.end() || !icons->is_array())
        throw bad("\"icons\" is not a list of names");
    for (const auto& name : *icons) {
        if (!name.is_string())
            throw bad("\"icons\" is not a list of names");
        index.names.push_back(name.get<std::string>());
    }
    return index;
}

}  // namespace

IconSheet::IconSheet(const std::filesystem::path& png) {
    std::filesystem::path index_file = png;
    index_file.replace_extension(".json");
    Index index = read_index(index_file);
    int width = 0;
    int height = 0;
    int channels = 0;
    // The 4 asks for RGBA whatever the file holds, matching the upload below. The deleter frees
    // the pixels on the throwing path too.
    const std::unique_ptr<stbi_uc, void (*)(void*)> pixels(
        stbi_load(png.c_str(), &width, &height, &channels, 4), stbi_image_free);
    if (pixels == nullptr)
        throw std::runtime_error("cannot read " + png.string() + ": " + stbi_failure_reason());
    const auto count = static_cast<int>(index.names.size());
    // Rounds up, so a part-filled last row counts: 10 icons in 4 columns take 3 rows. An empty
    // list takes none.
    const int rows = (count + index.columns - 1) / index.columns;
    if (index.columns * index.cell > width || rows * index.cell > height) {
        throw std::runtime_error(png.string() + " is " + std::to_string(width) + "x" +
                                 std::to_string(height) + ", too small for the " +
                                 std::to_string(count) + " icons of its index");
    }
    // Nothing is thrown on purpose after this point, as the destructor would not run to delete the
    // texture.
    glGenTextures(1, &texture_);
    glBindTexture(GL_TEXTURE_2D, texture_);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, width, height, 0, GL_RGBA, GL_UNSIGNED_BYTE,
                 pixels.get());
    // The minifying filter reads the smaller levels; without them the texture would be incomplete.
    glGenerateMipmap(GL_TEXTURE_2D);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR_MIPMAP_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
    glBindTexture(GL_TEXTURE_2D, 0);
    // One cell as a share of the sheet: 64 pixels in 512x256 give (0.125, 0.25).
    cell_uv_ = {static_cast<float>(index.cell) / static_cast<float>(width),
                static_cast<float>(index.cell) / static_cast<float>(height)};
    columns_ = index.columns;
    names_ = std::move(index.names);
}

IconSheet::~IconSheet() {
    if (texture_ != 0)
        glDeleteTextures(1, &texture_);
}

bool IconSheet::has(std::string_view name) const {
    return std::find(names_.begin(), names_.end(), name) != names_.end();
}

// An unknown name draws nothing and returns false. A name listed twice gets its first cell.
bool IconSheet::draw(ImDrawList& list, std::string_view name, glm::vec2 min, glm::vec2 max,
                     glm::vec4 tint) const {
    const auto it = std::find(names_.begin(), names_.end(), name);
    if (it == names_.end())
        return false;
    // With 4 columns, icon 5 lies in column 1, row 1; at the cell share (0.125, 0.25) its corner
    // is at (0.125, 0.25).
    const auto n = static_cast<int>(it - names_.begin());
    const glm::vec2 uv0 =
        glm::vec2(static_cast<float>(n % columns_), static_cast<float>(n / columns_)) * cell_uv_;
    const glm::vec2 uv1 = uv0 + cell_uv_;
    // Icons stay square and centred: a 100x40 box gives a side of 40, starting 30 in from the
    // left.
    const float side = std::min(max.x - min.x, max.y - min.y);
    const glm::vec2 lo = (min + max - glm::vec2(side)) * 0.5f;
    const glm::vec2 hi = lo + glm::vec2(side);
    // ImGui's OpenGL backend takes the texture name as its texture id.
    const auto id = reinterpret_cast<ImTextureID>(static_cast<std::uintptr_t>(texture_));
    // A dark copy goes in first, offset by a twentieth of the side but at least one pixel, so the
    // icon covers it. Its opacity follows the tint's, and both fade together.
    const glm::vec2 drop(std::max(1.0f, side * 0.05f));
    list.AddImage(id, v(lo + drop), v(hi + drop), v(uv0), v(uv1),
                  rgba({0.0f, 0.0f, 0.0f, 0.45f * tint.a}));
    list.AddImage(id, v(lo), v(hi), v(uv0), v(uv1), rgba(tint));
    return true;
}

}  // namespace kw::window
