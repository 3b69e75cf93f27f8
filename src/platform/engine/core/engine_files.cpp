/*
 * Resolves each path through data_path before asking the file system, and reports failures as
 * false instead of throwing file-system errors.
 */
#include "platform/engine/core/engine_files.hpp"

#include <system_error>

#include "platform/engine/core/log.hpp"

namespace kw::engine {

std::filesystem::path EngineFiles::data_path(std::string_view path) const {
    const std::filesystem::path p(path);
    return p.is_absolute() || data_dir_.empty() ? p : data_dir_ / p;
}

bool EngineFiles::file_exists(std::string_view path) const {
    std::error_code ec;
    // A failed query, such as a missing path, lands in ec and reads as false.
    return std::filesystem::is_regular_file(data_path(path), ec);
}

bool EngineFiles::folder_exists(std::string_view path) const {
    std::error_code ec;
    return std::filesystem::is_directory(data_path(path), ec);
}

bool EngineFiles::create_folder(std::string_view path) const {
    std::error_code ec;
    const auto folder = data_path(path);
    std::filesystem::create_directories(folder, ec);
    // Tests ec, not the returned bool, which is also false when the folder already exists; that
    // case counts as success.
    if (ec) {
        log("Cannot create folder " + folder.string() + ": " + ec.message());
        return false;
    }
    return true;
}

}  // namespace kw::engine
