/*
 * Adds to a stored integer and reads the sum back inside the same transaction, before returning
 * it.
 */
#include "state/store_ops.hpp"

namespace kw::state {

std::int64_t add_int(engine::ProgressStore& store, std::string_view key, std::int64_t delta) {
    std::int64_t value = 0;
    store.transaction([&](engine::StoreTransaction& t) {
        t.add_int(key, delta);
        value = t.get_int(key);
    });
    return value;
}

}  // namespace kw::state
