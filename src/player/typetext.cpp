#include "player/typetext.hpp"

#include "platform/engine/core/game_object.hpp"
#include "platform/engine/ui/graphic.hpp"

namespace kw::player {

void Typetext::start() {
    engine::Text* label = get_component<engine::Text>();
    textComp = label;
    if (label == nullptr)
        return;
    message = label->text;
    label->set_text({});
    start_routine(TypeText(), "TypeText");
}

engine::Routine Typetext::TypeText() {
    for (char c : message) {
        engine::Text* label = textComp.get();
        if (label == nullptr)
            co_return;
        label->text.push_back(c);
        co_await engine::next_frame();
        // A zero pause is no wait at all, so the text still advances one character a frame.
        if (letterPause > 0.0f)
            co_await engine::wait_seconds(letterPause);
    }
}

}  // namespace kw::player
