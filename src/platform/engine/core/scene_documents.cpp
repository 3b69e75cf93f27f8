/*
 * Returns the parsed scene for a path, reusing the kept document while the file's text is
 * unchanged.
 */
#include "platform/engine/core/scene_documents.hpp"

#include <nlohmann/json.hpp>

#include "platform/engine/core/json_file.hpp"

namespace kw::engine {

std::shared_ptr<const nlohmann::json> SceneDocuments::get(const std::filesystem::path& file) {
    std::string text = read_json_text(file);
    if (auto it = kept_.find(file); it != kept_.end() && it->second.text == text)
        return it->second.document;
    auto document =
        std::make_shared<const nlohmann::json>(parse_json_text(text, file, JsonFileKind::Scene));
    // Replaces an outdated entry; holders of the old document keep it alive through their
    // shared_ptr.
    kept_.insert_or_assign(file, Kept{std::move(text), document});
    return document;
}

}  // namespace kw::engine
