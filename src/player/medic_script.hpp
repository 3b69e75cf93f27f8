#pragma once

#include "platform/engine/core/component.hpp"

namespace kw::player {

// The medic kit's component (scene type "medicScript"); it has no behaviour of its own.
class medicScript : public engine::Component {
public:
    // Registers the scene type "medicScript".
    static void register_type(engine::TypeRegistry& types);
};

}  // namespace kw::player
