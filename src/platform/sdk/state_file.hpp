#pragma once

#include <filesystem>
#include <functional>
#include <nlohmann/json.hpp>
#include <optional>
#include <string_view>
#include <vector>

namespace kw::sdk {

// The JSON document of a service's own state file, accepted by `validate` (which throws
// std::invalid_argument naming what does not fit). A missing file gives nullopt; a file that is
// not JSON or that `validate` rejects is renamed to "<file>.corrupt-YYYYmmddTHHMMSSZ" (UTC,
// "-2", "-3", ... while taken), logged as "<service>: state file <file> is not valid (<why>);
// moved to <new>, starting afresh", and nullopt returned. Throws std::runtime_error when it
// cannot be set aside.
std::optional<nlohmann::json> load_state_json(
    const std::filesystem::path& file, std::string_view service,
    const std::function<void(const nlohmann::json&)>& validate);

// The lines of a service's own log file, each a JSON value accepted by `validate` (blank lines
// are skipped). A missing file gives an empty list; a file with a line that is not JSON or that
// `validate` rejects is set aside and logged as load_state_json does ("line N: <why>"), and
// nullopt returned.
std::optional<std::vector<nlohmann::json>> load_state_lines(
    const std::filesystem::path& file, std::string_view service,
    const std::function<void(const nlohmann::json&)>& validate);

// Writes `bytes` to a temporary file beside `file`, flushes it to disk and renames it over
// `file`, so a crash leaves the old or the new file, never a torn one. Creates missing parent
// folders. Throws std::runtime_error naming the file when any step fails.
void write_file_atomically(const std::filesystem::path& file, std::string_view bytes);

}  // namespace kw::sdk
