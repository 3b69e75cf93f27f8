#pragma once

#include <filesystem>
#include <optional>

#include "platform/engine/core/engine.hpp"
#include "platform/engine/core/system.hpp"
#include "platform/engine/store/instance_lock.hpp"
#include "platform/engine/store/progress_store.hpp"

namespace kw::engine {

// Makes the progress store reachable from every component of an engine, and tries again to
// save what the file refused whenever a scene has loaded. Reads ask the file whether another
// process wrote to it once every kFramesPerLook frames (a sixth of a second at 60 frames a
// second): asking takes a lock on the file, and the game reads the store every frame.
class StoreSystem : public System {
public:
    // `game` is the one game on this save: the system then holds its InstanceLock, taken
    // before the store is opened (and on the file's identity once it exists), and throws
    // StoreError if another game holds it.
    enum class Owner { any, game };
    explicit StoreSystem(std::filesystem::path file, Owner owner = Owner::any);
    ProgressStore& store() { return store_; }
    void scene_loaded() override { store_.retry_unsaved(); }
    void end_of_frame() override;

    static constexpr int kFramesPerLook = 10;

private:
    std::optional<InstanceLock> lock_;
    int frames_ = 0;
    ProgressStore store_;
};

// The store of the engine. Throws std::logic_error when the program set up none.
ProgressStore& progress_store(Engine& engine);

}  // namespace kw::engine
