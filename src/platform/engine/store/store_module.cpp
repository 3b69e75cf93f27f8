/*
 * Wraps a StoreSystem in a module, constructing it only when add_systems runs.
 */
#include "platform/engine/store/store_module.hpp"

#include <memory>
#include <utility>

#include "platform/engine/core/engine.hpp"

namespace kw::engine {

Module store_module(std::filesystem::path file, StoreSystem::Owner owner) {
    // Captures by value because the callback outlives this call's parameters.
    return {.add_systems = [file = std::move(file), owner](Engine& engine) {
        engine.add_system(std::make_unique<StoreSystem>(file, owner));
    }};
}

}  // namespace kw::engine
