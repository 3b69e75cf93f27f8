#pragma once

#include <string>

#include "platform/engine/core/component.hpp"

namespace kw::menu {

// A short message to the player (scene type "Notice"), on an object with a Text label and
// optionally an Image plate behind it: show() puts the text up, it stays `seconds` and fades
// out over the last `fade` of them, then the object hides itself. Showing again restarts it.
// Times are real seconds, so a notice also runs out while game time stands still.
class Notice : public engine::Component {
public:
    float seconds = 3.0f;  // > 0
    float fade = 0.8f;     // 0..seconds

    // Activates this object with `text` at full opacity.
    void show(std::string text);

    // Registers the scene type "Notice": its fields by their scene names.
    static void register_type(engine::TypeRegistry& types);

protected:
    void awake() override;
    void update() override;

private:
    void set_opacity(float opacity);

    float left_ = 0.0f;
    float text_alpha_ = 1.0f;
    float plate_alpha_ = 1.0f;
};

}  // namespace kw::menu
