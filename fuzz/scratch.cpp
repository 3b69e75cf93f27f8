/*
 * Turns in-memory inputs into files in one folder per process, kept apart from parallel runs by
 * the process id. Whichever function is called first makes the folder.
 */
#include "scratch.hpp"

#include <unistd.h>

#include <fstream>
#include <string>

namespace kw::fuzz {
namespace {

struct Scratch {
    std::filesystem::path folder;
    Scratch()
        : folder(std::filesystem::temp_directory_path() /
                 ("kw-fuzz-" + std::to_string(::getpid()))) {
        // An earlier process with the same id may have left files here.
        std::filesystem::remove_all(folder);
        std::filesystem::create_directories(folder);
    }
    ~Scratch() {
        // With an error code, a failed removal does not throw from the destructor.
        std::error_code ignored;
        std::filesystem::remove_all(folder, ignored);
    }
    Scratch(const Scratch&) = delete;
    Scratch& operator=(const Scratch&) = delete;
};

}  // namespace

const std::filesystem::path& scratch_folder() {
    static const Scratch scratch;
    return scratch.folder;
}

std::filesystem::path write_input(std::string_view name, const std::uint8_t* data,
                                  std::size_t size) {
    const std::filesystem::path file = scratch_folder() / name;
    std::ofstream out(file, std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char*>(data), static_cast<std::streamsize>(size));
    // The stream closes on return, before the caller can open the file.
    return file;
}

void clear_scratch() {
    for (const auto& entry : std::filesystem::directory_iterator(scratch_folder()))
        std::filesystem::remove_all(entry.path());
}

}  // namespace kw::fuzz
