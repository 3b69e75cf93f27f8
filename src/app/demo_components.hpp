#pragma once

#include <string>

#include "platform/engine/core/component.hpp"

namespace kw::app {

// Turns its object about the vertical axis.
class Spinner : public engine::Component {
public:
    float degrees_per_second = 45.0f;

    // Registers the scene type "Spinner": its fields by their scene names.
    static void register_type(engine::TypeRegistry& types);

protected:
    void update() override;
};

// Logs "<message> <n>" every `interval` seconds of game time, from a routine.
class Beacon : public engine::Component {
public:
    std::string message = "beacon";
    float interval = 1.0f;
    int count = 0;

    // Registers the scene type "Beacon": its fields by their scene names.
    static void register_type(engine::TypeRegistry& types);

protected:
    void start() override;

private:
    engine::Routine pulse();
};

}  // namespace kw::app
