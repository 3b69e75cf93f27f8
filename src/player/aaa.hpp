#pragma once

#include "platform/engine/core/component.hpp"

namespace kw::player {

// Button handler that loads the scene of build index 1 (scene type "AAA").
class AAA : public engine::Component {
public:
    // Bound to an on-screen button; the load happens at the end of the frame.
    void Up();
};

}  // namespace kw::player
