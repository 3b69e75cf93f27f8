/*
 * Moves a store file and its side files out of the way to a name nobody uses yet. A candidate name
 * counts as free only if it and both suffixed forms are unused, so all files keep matching names
 * after the move. Checking and renaming are separate steps, and a rename replaces an existing
 * target, so calls for one file must not overlap; open_store ensures this with its folder lock.
 */
#include "platform/engine/store/set_aside.hpp"

#include <array>
#include <ctime>
#include <string>
#include <system_error>

#include "platform/engine/store/store_error.hpp"

namespace kw::engine {
namespace fs = std::filesystem;
namespace {

constexpr std::array<const char*, 2> kCompanions = {"-wal", "-shm"};

std::string utc_stamp(std::chrono::system_clock::time_point now) {
    const std::time_t seconds = std::chrono::system_clock::to_time_t(now);
    std::tm utc{};
    gmtime_r(&seconds, &utc);
    std::array<char, 32> text{};
    const std::size_t length = std::strftime(text.data(), text.size(), "%Y%m%dT%H%M%SZ", &utc);
    return std::string(text.data(), length);
}

// Dangling links count as taken too, so nothing is ever overwritten.
bool taken(const std::string& name) {
    std::error_code ignored;
    if (fs::exists(fs::symlink_status(name, ignored)))
        return true;
    for (const char* suffix : kCompanions) {
        if (fs::exists(fs::symlink_status(name + suffix, ignored)))
            return true;
    }
    return false;
}

void rename_or_throw(const fs::path& from, const fs::path& to) {
    std::error_code error;
    fs::rename(from, to, error);
    if (error) {
        throw StoreError("Cannot move " + from.string() + " to " + to.string() + ": " +
                         error.message());
    }
}

}  // namespace

fs::path set_aside(const fs::path& file, std::chrono::system_clock::time_point now) {
    const std::string base = file.string() + ".corrupt-" + utc_stamp(now);
    std::string target = base;
    // Numbering starts at 2: if the base name exists and only the "-wal" of "-2" does, the result
    // ends in "-3".
    for (int counter = 2; taken(target); ++counter)
        target = base + "-" + std::to_string(counter);

    // Companions go first: a -wal left beside the fresh store would be replayed into it.
    for (const char* suffix : kCompanions) {
        const fs::path companion = file.string() + suffix;
        std::error_code ignored;
        if (fs::exists(fs::symlink_status(companion, ignored)))
            rename_or_throw(companion, target + suffix);
    }
    // Last, so a companion that cannot be moved throws while the file still has its old name.
    rename_or_throw(file, target);
    return target;
}

}  // namespace kw::engine
