#pragma once

#include "platform/engine/core/component.hpp"

namespace kw::engine {

// Opens the options overlay (scene type "OptionsButton"): bind a button to its method "Open".
// Without a window the request is only kept.
class OptionsButton : public Component {
public:
    void Open();

    // Registers the scene type "OptionsButton": its methods by their scene names.
    static void register_type(TypeRegistry& types);
};

}  // namespace kw::engine
