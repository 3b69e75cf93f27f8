#pragma once

#include <filesystem>
#include <span>
#include <string>

namespace kw::window {

// Writes `bytes` as the whole of `file`, so that the file is either as it was or complete: they
// go to a file beside it, which is renamed over it once every byte is on disk. A path that
// names something other than a regular file (a device such as /dev/full, a pipe) cannot be
// replaced and is written in place, every failure reported all the same. Creates missing
// folders. Returns an error message, or empty on success.
std::string replace_file(const std::filesystem::path& file, std::span<const unsigned char> bytes);

}  // namespace kw::window
