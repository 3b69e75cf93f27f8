#include "player/typetext.hpp"

#include "platform/engine/core/game_object.hpp"
#include "platform/engine/core/reflection.hpp"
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

namespace {

// Bytes of the UTF-8 character that starts at `at`; a byte that starts no well-formed
// character counts as one, so broken text is still shown whole.
std::size_t character_length(const std::string& text, std::size_t at) {
    const auto lead = static_cast<unsigned char>(text[at]);
    std::size_t length = 1;
    if (lead >= 0xC2 && lead <= 0xDF)
        length = 2;
    else if (lead >= 0xE0 && lead <= 0xEF)
        length = 3;
    else if (lead >= 0xF0 && lead <= 0xF4)
        length = 4;
    if (length == 1 || at + length > text.size())
        return 1;
    for (std::size_t i = 1; i < length; ++i) {
        if ((static_cast<unsigned char>(text[at + i]) & 0xC0) != 0x80)
            return 1;
    }
    return length;
}

}  // namespace

engine::Routine Typetext::TypeText() {
    for (std::size_t at = 0; at < message.size();) {
        engine::Text* label = textComp.get();
        if (label == nullptr)
            co_return;
        const std::size_t length = character_length(message, at);
        label->text.append(message, at, length);
        at += length;
        co_await engine::next_frame();
        // A zero pause is no wait at all, so the text still advances one character a frame.
        if (letterPause > 0.0f)
            co_await engine::wait_seconds(letterPause);
    }
}

void Typetext::register_type(engine::TypeRegistry& types) {
    types.add<Typetext>("Typetext").field("letterPause", &Typetext::letterPause);
}

}  // namespace kw::player
