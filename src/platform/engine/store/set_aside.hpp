#pragma once

#include <chrono>
#include <filesystem>

namespace kw::engine {

// Renames `file` with its "-wal" and "-shm" companions to "<file>.corrupt-YYYYmmddTHHMMSSZ"
// (UTC of `now`; "-2", "-3", ... appended while that name is taken) and returns the new path of
// `file`. Nothing is deleted. Throws StoreError if a rename fails.
std::filesystem::path set_aside(const std::filesystem::path& file,
                                std::chrono::system_clock::time_point now);

}  // namespace kw::engine
