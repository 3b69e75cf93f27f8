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

// A pending change of one key: a new value, a removal, or an amount to add to the integer the
// key holds when the change is written (so that a balance keeps what other processes added to
// it meanwhile).
struct StoreRemoval {
    bool operator==(const StoreRemoval&) const = default;
};
struct StoreAddition {
    std::int64_t amount = 0;
    bool operator==(const StoreAddition&) const = default;
};
using StoreChange = std::variant<StoreValue, StoreRemoval, StoreAddition>;
using StoreChanges = std::map<std::string, StoreChange, std::less<>>;
// What is written: a value, or nullopt for a removal.
using StoreWrites = std::map<std::string, std::optional<StoreValue>, std::less<>>;

// a + b, held at the int64 limits instead of overflowing.
std::int64_t saturating_add(std::int64_t a, std::int64_t b);

// The typed readings of an entry (nullopt when absent), shared by the store and its
// transactions: see ProgressStore::get_int and friends.
std::int64_t read_int(const std::optional<StoreValue>& value, std::int64_t fallback);
double read_float(const std::optional<StoreValue>& value, double fallback);
std::string read_string(const std::optional<StoreValue>& value, std::string_view fallback);

// The value a key has after `change`, given the value it had before.
std::optional<StoreValue> resolve(const StoreChange& change,
                                  const std::optional<StoreValue>& before);
// Records `later` after the changes already pending for `key`.
void combine(StoreChanges& changes, std::string_view key, StoreChange later);
// What `changes` write on top of `entries`.
StoreWrites resolve_all(const StoreChanges& changes, const StoreEntries& entries);
void apply_writes(const StoreWrites& writes, StoreEntries& entries);

}  // namespace kw::engine
