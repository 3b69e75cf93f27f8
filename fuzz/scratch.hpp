#pragma once

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <string_view>

namespace kw::fuzz {

// A folder of this process's own under the temporary folder, made on first use and removed
// when the process ends normally.
const std::filesystem::path& scratch_folder();

// Writes one input to `name` in the scratch folder, for readers that take a path.
std::filesystem::path write_input(std::string_view name, const std::uint8_t* data,
                                  std::size_t size);

// Removes what the last input left in the scratch folder (set-aside copies of damaged files,
// files a reader wrote), so that every input starts from the same folder.
void clear_scratch();

}  // namespace kw::fuzz
