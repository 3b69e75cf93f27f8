#pragma once

#include <stdexcept>

namespace kw::engine {

// A store file that cannot be opened or written (permissions, a folder in the way, disk full,
// a locked or read-only file, an invalid file opened without replacing). The message names it.
class StoreError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

}  // namespace kw::engine
