#include "state/store_ops.hpp"

#include <limits>

namespace kw::state {

std::int64_t add_int(engine::ProgressStore& store, std::string_view key, std::int64_t delta) {
    using Limits = std::numeric_limits<std::int64_t>;
    std::int64_t value = 0;
    store.transaction([&](engine::StoreTransaction& t) {
        // Saturate rather than overflow: a signed overflow would be undefined.
        if (__builtin_add_overflow(t.get_int(key, 0), delta, &value))
            value = delta > 0 ? Limits::max() : Limits::min();
        t.set_int(key, value);
    });
    return value;
}

}  // namespace kw::state
