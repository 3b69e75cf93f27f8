#pragma once

#include <filesystem>
#include <map>
#include <memory>
#include <nlohmann/json_fwd.hpp>
#include <string>

namespace kw::engine {

// Scene files as parsed documents, kept between loads: a campaign loads the same two scenes
// again and again. The file is read at every load and parsed again only when its bytes have
// changed, so an edited scene loads as it now is.
class SceneDocuments {
public:
    // Throws SceneError as read_json_file does.
    std::shared_ptr<const nlohmann::json> get(const std::filesystem::path& file);

private:
    struct Kept {
        std::string text;
        std::shared_ptr<const nlohmann::json> document;
    };
    std::map<std::filesystem::path, Kept> kept_;
};

}  // namespace kw::engine
