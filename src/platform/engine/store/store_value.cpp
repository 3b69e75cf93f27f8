#include "platform/engine/store/store_value.hpp"

#include <limits>

namespace kw::engine {
namespace {

std::int64_t truncate_to_int(double value) {
    constexpr double kLimit = 0x1p63;
    if (value >= kLimit)
        return std::numeric_limits<std::int64_t>::max();
    if (value < -kLimit)
        return std::numeric_limits<std::int64_t>::min();
    return static_cast<std::int64_t>(value);
}

}  // namespace

std::int64_t read_int(const StoreValue* value, std::int64_t fallback) {
    if (value == nullptr)
        return fallback;
    if (const auto* integer = std::get_if<std::int64_t>(value))
        return *integer;
    if (const auto* real = std::get_if<double>(value))
        return truncate_to_int(*real);
    return fallback;
}

double read_float(const StoreValue* value, double fallback) {
    if (value == nullptr)
        return fallback;
    if (const auto* real = std::get_if<double>(value))
        return *real;
    if (const auto* integer = std::get_if<std::int64_t>(value))
        return static_cast<double>(*integer);
    return fallback;
}

std::string read_string(const StoreValue* value, std::string_view fallback) {
    if (value != nullptr) {
        if (const auto* text = std::get_if<std::string>(value))
            return *text;
    }
    return std::string(fallback);
}

void apply_changes(const StoreChanges& changes, StoreEntries& entries) {
    for (const auto& [key, value] : changes) {
        if (!value) {
            if (const auto found = entries.find(key); found != entries.end())
                entries.erase(found);
        } else if (const auto found = entries.find(key); found != entries.end()) {
            found->second = *value;
        } else {
            entries.emplace(key, *value);
        }
    }
}

}  // namespace kw::engine
