#pragma once

#include <string>
#include <vector>

#include "platform/engine/core/component.hpp"
#include "platform/engine/core/handle.hpp"

namespace kw::engine {
class GameObject;
}  // namespace kw::engine

namespace kw::menu {

// Marks which of a row of options the progress store holds (scene type "ChoiceMarks"): the
// equipped weapon of a family, the chosen difficulty. For each i, `marks[i]` is shown while
// the entry under `key` equals `values[i]` and `options[i]` (the control that would choose
// it) while it does not. Refreshed when its object is shown and at the end of every frame,
// after the frame's clicks, so a new choice shows in the frame that made it.
class ChoiceMarks : public engine::Component {
public:
    using ObjectRef = engine::Ref<engine::GameObject>;

    std::string key;            // progress-store entry, integer or float
    std::vector<float> values;  // the entry's value for each option
    std::vector<ObjectRef> options;
    std::vector<ObjectRef> marks;

    // Registers the scene type "ChoiceMarks": its fields by their scene names.
    static void register_type(engine::TypeRegistry& types);

protected:
    void on_enable() override;
    void late_update() override;
};

}  // namespace kw::menu
