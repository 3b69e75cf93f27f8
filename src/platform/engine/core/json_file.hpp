#pragma once

#include <filesystem>
#include <nlohmann/json.hpp>
#include <string>

namespace kw::engine {

// What the top of a file holds, so that errors can name objects and fields.
enum class JsonFileKind {
    Scene,   // {"objects": [entries], "settings": {...}}
    Object,  // one object entry (prefabs)
};

// Containers nested deeper than this fail the read: deep enough for any scene, shallow enough
// that nothing that walks the document can run out of stack.
inline constexpr int kMaxJsonDepth = 256;

// Reads a scene or prefab file. Throws SceneError (one line) for a missing file, a folder, a
// read error, a syntax error (with line and column), a number too large for a double (naming
// the object and field it stands in) and nesting deeper than kMaxJsonDepth.
nlohmann::json read_json_file(const std::filesystem::path& file, JsonFileKind kind);

// The two halves of read_json_file: the file's bytes, and those bytes parsed (`file` names
// them in errors).
std::string read_json_text(const std::filesystem::path& file);
nlohmann::json parse_json_text(const std::string& text, const std::filesystem::path& file,
                               JsonFileKind kind);

}  // namespace kw::engine
