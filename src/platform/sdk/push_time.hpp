#pragma once

#include <chrono>
#include <optional>
#include <string>
#include <string_view>

namespace kw::sdk {

// Send times of the push service: UTC in the long universal form with English names, whatever
// the machine's locale, "Wednesday, 23 December 2026 20:53:11". Whole seconds.
std::string format_send_time(std::chrono::system_clock::time_point when);
// The moment of a text in that form, or nullopt when it is not one (names, ranges, weekday).
std::optional<std::chrono::system_clock::time_point> parse_send_time(std::string_view text);

}  // namespace kw::sdk
