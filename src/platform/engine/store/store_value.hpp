#pragma once

#include <cstdint>
#include <functional>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <variant>

namespace kw::engine {

using StoreValue = std::variant<std::int64_t, double, std::string>;

struct StoreEntry {
    std::string key;
    StoreValue value;
    bool operator==(const StoreEntry&) const = default;
};

using StoreEntries = std::map<std::string, StoreValue, std::less<>>;
// Pending changes by key: a new value, or nullopt for a removal.
using StoreChanges = std::map<std::string, std::optional<StoreValue>, std::less<>>;

// The typed readings of an entry (nullptr when absent), shared by the store and its
// transactions: see ProgressStore::get_int and friends.
std::int64_t read_int(const StoreValue* value, std::int64_t fallback);
double read_float(const StoreValue* value, double fallback);
std::string read_string(const StoreValue* value, std::string_view fallback);

// Applies `changes` on top of `entries`.
void apply_changes(const StoreChanges& changes, StoreEntries& entries);

}  // namespace kw::engine
