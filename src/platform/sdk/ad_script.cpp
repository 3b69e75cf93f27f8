/*
 * Converts ad behaviours to text and back through one shared table, so the two directions cannot
 * disagree.
 */
#include "platform/sdk/ad_script.hpp"

#include <array>
#include <utility>

namespace kw::sdk {
namespace {

// A new behaviour needs a row here; without one, behaviour_name reports it as "fill" and parsing
// rejects its name.
constexpr std::array<std::pair<AdBehaviour, std::string_view>, 5> kNames = {{
    {AdBehaviour::fill, "fill"},
    {AdBehaviour::no_fill, "no-fill"},
    {AdBehaviour::fail, "fail"},
    {AdBehaviour::skip, "skip"},
    {AdBehaviour::never_answer, "never-answer"},
}};

}  // namespace

std::string_view behaviour_name(AdBehaviour behaviour) {
    for (const auto& [b, name] : kNames) {
        if (b == behaviour)
            return name;
    }
    return "fill";
}

std::optional<AdBehaviour> parse_ad_behaviour(std::string_view name) {
    for (const auto& [b, n] : kNames) {
        if (n == name)
            return b;
    }
    return std::nullopt;
}

}  // namespace kw::sdk
