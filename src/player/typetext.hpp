#pragma once

#include <string>

#include "platform/engine/core/component.hpp"
#include "platform/engine/core/handle.hpp"
#include "platform/engine/core/routine.hpp"

namespace kw::engine {
class Text;
}

namespace kw::player {

// Reveals the text label on its object one character at a time (scene type "Typetext"). At
// start the label's text is taken and cleared; the routine "TypeText" then appends one
// character (a UTF-8 code point) per frame at most, with letterPause seconds of game time
// after each.
class Typetext : public engine::Component {
public:
    float letterPause = 0.0f;  // seconds after each character, >= 0

    // Registers the scene type "Typetext": its fields by their scene names.
    static void register_type(engine::TypeRegistry& types);

protected:
    void start() override;

private:
    engine::Routine TypeText();

    std::string message;
    engine::Ref<engine::Text> textComp;
};

}  // namespace kw::player
