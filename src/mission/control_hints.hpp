#pragma once

#include <string>
#include <vector>

#include "platform/engine/core/component.hpp"

namespace kw::mission {

// One line of the heads-up control hints (scene type "ControlHint"), beside its Text: the
// controls it teaches and the words it says to a player on a touch screen. The ControlHints of
// its parent shows, fades and hides it.
class ControlHint : public engine::Component {
public:
    std::vector<std::string> controls;  // "move", "aim", "fire", "switch"
    std::string touch_text;             // said instead of the Text's own while touch is used

    // The words for the keyboard and mouse or a pad (the program writes them from the bindings
    // and the device in hand); the Text's own until then.
    void set_text(std::string text) { text_ = std::move(text); }
    const std::string& text() const { return text_; }

    // Registers the scene type "ControlHint": its fields by their scene names.
    static void register_type(engine::TypeRegistry& types);

private:
    friend class ControlHints;
    std::string text_;      // for the keyboard and mouse or a pad
    float opacity_ = 1.0f;  // 1 shown .. 0 faded out
};

// The heads-up control hints (scene type "ControlHints"), on the object above the hint lines.
// Every frame it notes the controls the player uses into the game flag learned_controls; a
// line whose controls have all been used fades out over a second of real time, and one learned
// before the line came up is not shown at all. While the player is zoomed every line is hidden,
// so none shows through the scope.
class ControlHints : public engine::Component {
public:
    // Registers the scene type "ControlHints".
    static void register_type(engine::TypeRegistry& types);

protected:
    void start() override;
    void update() override;

private:
    void note_used_controls();
    std::vector<ControlHint*> lines() const;
};

}  // namespace kw::mission
