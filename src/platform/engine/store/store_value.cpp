/*
 * Holds the conversion and merging rules for store values, without touching the file. Changes to a
 * key are merged by combine, turned into final values or removals by resolve_all, and laid over a
 * map of entries by apply_writes. An addition stays relative until it is resolved, unless an
 * earlier change in the same set already fixes its starting value.
 */
#include "platform/engine/store/store_value.hpp"

#include <limits>

namespace kw::engine {
namespace {

using Limits = std::numeric_limits<std::int64_t>;

std::int64_t truncate_to_int(double value) {
    // 2^63 is exact as a double while the largest int64 is not, hence >= here but < at the lower
    // end, where -2^63 itself fits. 1e30 becomes the maximum, -1.9 becomes -1.
    constexpr double kLimit = 0x1p63;
    if (value >= kLimit)
        return Limits::max();
    if (value < -kLimit)
        return Limits::min();
    return static_cast<std::int64_t>(value);
}

std::optional<StoreValue> find_in(const StoreEntries& entries, std::string_view key) {
    const auto found = entries.find(key);
    if (found == entries.end())
        return std::nullopt;
    return found->second;
}

}  // namespace

std::int64_t saturating_add(std::int64_t a, std::int64_t b) {
    std::int64_t sum = 0;
    // Overflow needs operands of the same sign, so the sign of b alone tells which limit was
    // passed.
    if (__builtin_add_overflow(a, b, &sum))
        return b > 0 ? Limits::max() : Limits::min();
    return sum;
}

// Text is never parsed: a stored "12" yields the fallback, just as a missing entry does.
std::int64_t read_int(const std::optional<StoreValue>& value, std::int64_t fallback) {
    if (!value)
        return fallback;
    if (const auto* integer = std::get_if<std::int64_t>(&*value))
        return *integer;
    if (const auto* real = std::get_if<double>(&*value))
        return truncate_to_int(*real);
    return fallback;
}

double read_float(const std::optional<StoreValue>& value, double fallback) {
    if (!value)
        return fallback;
    if (const auto* real = std::get_if<double>(&*value))
        return *real;
    // Integers beyond 2^53 may be rounded here.
    if (const auto* integer = std::get_if<std::int64_t>(&*value))
        return static_cast<double>(*integer);
    return fallback;
}

std::string read_string(const std::optional<StoreValue>& value, std::string_view fallback) {
    if (value) {
        if (const auto* text = std::get_if<std::string>(&*value))
            return *text;
    }
    return std::string(fallback);
}

std::optional<StoreValue> resolve(const StoreChange& change,
                                  const std::optional<StoreValue>& before) {
    if (const auto* value = std::get_if<StoreValue>(&change))
        return *value;
    // A missing or text value counts as 0 and a real loses its fraction: 2.7 plus 3 gives the
    // integer 5.
    if (const auto* addition = std::get_if<StoreAddition>(&change))
        return StoreValue(saturating_add(read_int(before, 0), addition->amount));
    return std::nullopt;
}

// Keeps one change per key with the effect of both in order: +2 then +3 becomes +5, 10 then +3
// becomes 13, a removal then +3 becomes 3. A later value or removal simply replaces the earlier
// change.
void combine(StoreChanges& changes, std::string_view key, StoreChange later) {
    const auto found = changes.find(key);
    if (found == changes.end()) {
        changes.emplace(std::string(key), std::move(later));
        return;
    }
    const auto* addition = std::get_if<StoreAddition>(&later);
    if (addition == nullptr) {
        found->second = std::move(later);
    } else if (const auto* earlier = std::get_if<StoreAddition>(&found->second)) {
        found->second = StoreAddition{saturating_add(earlier->amount, addition->amount)};
    } else {
        // Added to a value or a removal of this change set: the sum is known now.
        found->second = *resolve(later, resolve(found->second, std::nullopt));
    }
}

StoreWrites resolve_all(const StoreChanges& changes, const StoreEntries& entries) {
    StoreWrites writes;
    for (const auto& [key, change] : changes)
        writes.emplace(key, resolve(change, find_in(entries, key)));
    return writes;
}

void apply_writes(const StoreWrites& writes, StoreEntries& entries) {
    for (const auto& [key, value] : writes) {
        if (!value) {
            if (const auto found = entries.find(key); found != entries.end())
                entries.erase(found);
        } else if (const auto found = entries.find(key); found != entries.end()) {
            // Assigned, because emplace would leave the value of an existing key as it was.
            found->second = *value;
        } else {
            entries.emplace(key, *value);
        }
    }
}

}  // namespace kw::engine
