/*
 * Provides a component whose methods do nothing but note that they were called, and registers it
 * under the names that scene files bind to. A test presses a button and compares `calls` with the
 * expected text, such as "Level 3".
 */
#pragma once

#include <string>
#include <vector>

#include "platform/engine/core/reflection.hpp"
#include "platform/engine/ui/ui_module.hpp"

namespace kw::engine::testing {

// A handler object for bindings: writes each call into `calls`.
class Recorder : public Component {
public:
    std::vector<std::string> calls;

    void Menu(const std::string& name) { calls.push_back("Menu " + name); }
    void Level(int level) { calls.push_back("Level " + std::to_string(level)); }
    void Quit() { calls.push_back("Quit"); }
    void Volume(float v) { calls.push_back("Volume " + std::to_string(v)); }
};

// Called again by each test that needs the types, against one global registry, so registering the
// same names repeatedly has to work.
inline void register_ui_test_types() {
    ui_module().register_types();
    TypeRegistry::global()
        .add<Recorder>("Recorder")
        .method("Menu", &Recorder::Menu)
        .method("Level", &Recorder::Level)
        .method("Quit", &Recorder::Quit)
        .method("Volume", &Recorder::Volume);
}

}  // namespace kw::engine::testing
