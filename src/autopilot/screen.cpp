/*
 * Answers questions about the UI by searching one snapshot of its laid-out elements. The first
 * question fills the snapshot through read(), and later ones search the same two parallel lists,
 * elements and their paths. Nothing clears it, so a new frame needs a new Screen. Most lookups
 * match by path ending and take the first hit in list order, while button() searches from the back
 * and number_after() matches the label's text instead.
 */
#include "autopilot/screen.hpp"

#include <charconv>

#include "platform/engine/core/engine.hpp"
#include "platform/engine/ui/button.hpp"
#include "platform/engine/ui/graphic.hpp"
#include "platform/engine/ui/slider.hpp"

namespace kw::autopilot {
namespace {

bool ends_in(std::string_view path, std::string_view name) {
    if (path.size() < name.size() || path.substr(path.size() - name.size()) != name)
        return false;
    // The equal-size test must come first: it keeps the index from wrapping below zero. "Level11"
    // fails on "BigLevel11", since 'g' comes before it, not '/'.
    return path.size() == name.size() || path[path.size() - name.size() - 1] == '/';
}

}  // namespace

Screen::Screen(const engine::Engine& engine) : engine_(engine) {}

void Screen::read() const {
    if (read_)
        return;
    read_ = true;
    elements_ = engine::ui_elements(engine_, {kScreenWidth, kScreenHeight});
    paths_.reserve(elements_.size());
    // Keeps paths_[i] the path of elements_[i]; the lookups rely on the shared index.
    for (const engine::UiElement& e : elements_)
        paths_.push_back(e.object->path());
}

std::optional<std::string> Screen::button(std::string_view name) const {
    read();
    // The topmost first: a panel in front hides what is behind it.
    for (std::size_t i = elements_.size(); i-- > 0;) {
        const engine::UiElement& e = elements_[i];
        if (e.button != nullptr && e.button->selectable() && ends_in(paths_[i], name))
            return paths_[i];
    }
    return std::nullopt;
}

bool Screen::shown(std::string_view name) const {
    read();
    for (const std::string& path : paths_) {
        if (ends_in(path, name))
            return true;
    }
    return false;
}

std::optional<std::string> Screen::label(std::string_view name) const {
    read();
    for (std::size_t i = 0; i < elements_.size(); ++i) {
        if (elements_[i].text != nullptr && ends_in(paths_[i], name))
            return elements_[i].text->text;
    }
    return std::nullopt;
}

std::optional<long> Screen::number(std::string_view name) const {
    const auto text = label(name);
    if (!text)
        return std::nullopt;
    // A sign is skipped and reading stops at the first non-digit: "-4" gives 4, "1,250" gives 1.
    const auto digit = text->find_first_of("0123456789");
    if (digit == std::string::npos)
        return std::nullopt;
    long value = 0;
    const auto [end, ec] =
        std::from_chars(text->data() + digit, text->data() + text->size(), value);
    // Too many digits for a long ends here, with no number.
    if (ec != std::errc())
        return std::nullopt;
    return value;
}

std::optional<float> Screen::slider(std::string_view name) const {
    read();
    for (std::size_t i = 0; i < elements_.size(); ++i) {
        const engine::Slider* s = elements_[i].slider;
        if (s == nullptr || !ends_in(paths_[i], name))
            continue;
        const float range = s->max_value - s->min_value;
        // With limits 20 and 120, a value of 70 gives 50 / 100 = 0.5. An empty range gives 0
        // rather than dividing by zero.
        return range > 0.0f ? (s->value - s->min_value) / range : 0.0f;
    }
    return std::nullopt;
}

std::optional<Picture> Screen::picture(std::string_view name) const {
    read();
    for (std::size_t i = 0; i < elements_.size(); ++i) {
        const engine::Image* image = elements_[i].image;
        if (image != nullptr && image->color.a > 0.0f && ends_in(paths_[i], name))
            return Picture{image->rotation, image->color.a};
    }
    return std::nullopt;
}

std::optional<int> Screen::number_after(std::string_view prefix) const {
    read();
    for (const engine::UiElement& e : elements_) {
        if (e.text == nullptr || e.text->text.rfind(prefix, 0) != 0)
            continue;
        const std::string& t = e.text->text;
        int value = 0;
        const auto [end, ec] =
            std::from_chars(t.data() + prefix.size(), t.data() + t.size(), value);
        // The number must run to the label's end: with prefix "Wave ", "Wave 3/10" is passed over
        // and the search goes on.
        if (ec == std::errc() && end == t.data() + t.size())
            return value;
    }
    return std::nullopt;
}

}  // namespace kw::autopilot
