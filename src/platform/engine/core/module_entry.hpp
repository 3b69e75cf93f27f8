#pragma once

#include <functional>

namespace kw::engine {

class Engine;

// A library's one entry: what the program calls to put the library to use. Each library gives
// its own from `<library>_module()` in `<library>_module.hpp` of its folder, and the program
// lists them (app/game_setup.cpp); registration stays explicit, with no static initialisers.
// A library leaves empty what it has none of.
struct Module {
    // Registers the library's component types with TypeRegistry::global(), each with its scene
    // fields and bindable methods. Calling it again changes nothing.
    void (*register_types)() = nullptr;
    // Installs the library's handlers into the hook tables of the layers below, replacing what
    // was there. Call before the first scene runs.
    void (*install_hooks)() = nullptr;
    // Adds the library's systems to the engine, in the order the frame runs them.
    std::function<void(Engine&)> add_systems = nullptr;
};

}  // namespace kw::engine
