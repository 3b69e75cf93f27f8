/*
 * Polls one progress-store entry and switches the option and mark objects to match it. on_enable
 * and late_update run the same pass, so no click handler has to notify this component.
 */
#include "menu/choice_marks.hpp"

#include <cmath>

#include "platform/engine/core/engine.hpp"
#include "platform/engine/core/game_object.hpp"
#include "platform/engine/core/reflection.hpp"
#include "platform/engine/store/store_system.hpp"

namespace kw::menu {
namespace {

// Stored floats come back through a double; 0.35 written is 0.35 read, up to rounding.
constexpr double kSameValue = 1e-4;

// Runs every frame, so it calls set_active just on a real change; empty references are skipped.
void show(const ChoiceMarks::ObjectRef& object, bool active) {
    if (engine::GameObject* o = object.get(); o != nullptr && o->active_self() != active)
        o->set_active(active);
}

}  // namespace

void ChoiceMarks::on_enable() {
    late_update();
}

void ChoiceMarks::late_update() {
    const engine::ProgressStore& store = engine::progress_store(engine());
    // Without this check, the value read for a missing entry could match an option and mark a
    // choice nobody made.
    const bool stored = store.has(key);
    const double value = store.get_float(key);
    for (std::size_t i = 0; i < values.size(); ++i) {
        const bool chosen = stored && std::abs(value - values[i]) < kSameValue;
        // The lists may be shorter than values; positions they lack are skipped.
        if (i < options.size())
            show(options[i], !chosen);
        if (i < marks.size())
            show(marks[i], chosen);
    }
}

void ChoiceMarks::register_type(engine::TypeRegistry& types) {
    types.add<ChoiceMarks>("ChoiceMarks")
        .field("key", &ChoiceMarks::key)
        .field("values", &ChoiceMarks::values)
        .field("options", &ChoiceMarks::options)
        .field("marks", &ChoiceMarks::marks);
}

}  // namespace kw::menu
