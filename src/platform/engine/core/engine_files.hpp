#pragma once

#include <filesystem>
#include <string_view>
#include <utility>

namespace kw::engine {

// The game's file and folder operations. A relative path is taken from the data folder (the
// folder of the save), never from wherever the program was started.
class EngineFiles {
public:
    // Empty: the current folder.
    void set_data_dir(std::filesystem::path dir) { data_dir_ = std::move(dir); }
    std::filesystem::path data_path(std::string_view path) const;
    bool file_exists(std::string_view path) const;
    bool folder_exists(std::string_view path) const;
    // Creates the folder and its parents; false (and a log line) when that fails.
    bool create_folder(std::string_view path) const;

private:
    std::filesystem::path data_dir_;
};

}  // namespace kw::engine
