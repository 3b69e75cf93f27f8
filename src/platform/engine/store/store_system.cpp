#include "platform/engine/store/store_system.hpp"

#include <stdexcept>

namespace kw::engine {

ProgressStore& progress_store(Engine& engine) {
    auto* system = engine.system<StoreSystem>();
    if (system == nullptr)
        throw std::logic_error("this engine has no progress store");
    return system->store();
}

}  // namespace kw::engine
