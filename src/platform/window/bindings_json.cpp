/*
 * Key bindings travel to and from JSON as differences from the defaults. Reading starts from
 * default bindings and overrides one action at a time, so a bad entry costs only its own action;
 * writing leaves out actions still at their default. Both directions must agree on action and
 * control names and on the meaning of an empty list.
 */
#include "platform/window/bindings_json.hpp"

namespace kw::window {
namespace {

// The controls of one entry; empty with `why` set when the entry cannot be read.
std::vector<engine::Control> controls_of(const nlohmann::json& entry, std::string& why) {
    // One bad item rejects the whole entry: ["K", 5] returns nothing, not just K.
    std::vector<engine::Control> controls;
    if (!entry.is_array()) {
        why = "not a list of controls";
        return {};
    }
    for (const auto& item : entry) {
        if (!item.is_string()) {
            why = "a control that is not a name";
            return {};
        }
        const auto control = engine::Control::from_name(item.get<std::string>());
        if (!control) {
            why = "unknown control \"" + item.get<std::string>() + "\"";
            return {};
        }
        controls.push_back(*control);
    }
    return controls;
}

}  // namespace

engine::Bindings bindings_from_json(const nlohmann::json& j, std::vector<std::string>& notes) {
    engine::Bindings bindings;
    if (!j.is_object()) {
        notes.push_back("Settings: bindings is not an object; using the default bindings");
        return bindings;
    }
    for (const auto& [name, entry] : j.items()) {
        const auto action = engine::action_from_name(name);
        if (!action) {
            notes.push_back("Settings: unknown binding \"" + name + "\" ignored");
            continue;
        }
        std::string why;
        auto controls = controls_of(entry, why);
        // The test is on why, not on controls, because an empty list is a valid entry that unbinds
        // the action.
        if (!why.empty()) {
            notes.push_back("Settings: binding \"" + name + "\" is damaged (" + why +
                            "); using its default");
            continue;
        }
        bindings.set(*action, std::move(controls));
    }
    return bindings;
}

nlohmann::json bindings_to_json(const engine::Bindings& bindings) {
    // Starting from an explicit object makes unchanged bindings come out as {}; a null would be
    // refused by bindings_from_json.
    nlohmann::json j = nlohmann::json::object();
    for (std::size_t i = 0; i < engine::kActionCount; ++i) {
        const auto action = static_cast<engine::Action>(i);
        if (bindings.is_default(action))
            continue;
        // Likewise an explicit array, so an unbound action is written as [] and not as null, which
        // would read back as damaged.
        nlohmann::json names = nlohmann::json::array();
        for (const engine::Control& c : bindings.controls(action))
            names.push_back(c.name());
        j[std::string(engine::action_info(action).name)] = names;
    }
    return j;
}

}  // namespace kw::window
