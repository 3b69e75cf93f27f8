/*
 * Owns an engine's progress store, hands it to callers through progress_store, and starts a new
 * read period on it at every tenth frame end.
 */
#include "platform/engine/store/store_system.hpp"

#include <stdexcept>

namespace kw::engine {

// Relies on lock_ being declared before store_: the lock reads `file` first, and only then is the
// path moved away.
StoreSystem::StoreSystem(std::filesystem::path file, Owner owner)
    : lock_(owner == Owner::game ? std::optional<InstanceLock>(InstanceLock(file)) : std::nullopt),
      store_(std::move(file)) {
    // A store this game has just created has an identity only now.
    if (lock_)
        lock_->hold_file();
}

void StoreSystem::end_of_frame() {
    if (++frames_ >= kFramesPerLook) {
        frames_ = 0;
        store_.new_read_period();
    }
}

ProgressStore& progress_store(Engine& engine) {
    auto* system = engine.system<StoreSystem>();
    if (system == nullptr)
        throw std::logic_error("this engine has no progress store");
    return system->store();
}

}  // namespace kw::engine
