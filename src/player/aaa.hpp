#pragma once

#include "platform/engine/core/component.hpp"

namespace kw::player {

// Button handler that loads the scene of build index 1 (scene type "AAA").
class AAA : public engine::Component {
public:
    // Bound to an on-screen button; the load happens at the end of the frame.
    void Up();

    // Registers the scene type "AAA": its methods by their scene names.
    static void register_type(engine::TypeRegistry& types);
};

}  // namespace kw::player
