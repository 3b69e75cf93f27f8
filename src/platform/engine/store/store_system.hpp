#pragma once

#include <filesystem>

#include "platform/engine/core/engine.hpp"
#include "platform/engine/core/system.hpp"
#include "platform/engine/store/progress_store.hpp"

namespace kw::engine {

// Makes the progress store reachable from every component of an engine, and tries again to
// save what the file refused whenever a scene has loaded.
class StoreSystem : public System {
public:
    explicit StoreSystem(std::filesystem::path file) : store_(std::move(file)) {}
    ProgressStore& store() { return store_; }
    void scene_loaded() override { store_.retry_unsaved(); }

private:
    ProgressStore store_;
};

// The store of the engine. Throws std::logic_error when the program set up none.
ProgressStore& progress_store(Engine& engine);

}  // namespace kw::engine
