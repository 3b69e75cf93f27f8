#pragma once

#include <vector>

#include "platform/engine/core/component.hpp"
#include "platform/engine/core/handle.hpp"

namespace kw::engine {
class GameObject;
class Text;
}  // namespace kw::engine

namespace kw::mission {

// The end-of-mission stats of a completion or failure panel (scene type "MissionStatsView"), on
// an object inside the panel: each time the panel comes up it writes the running mission's
// tally into the value labels. `wave_rows` show only in the wave mode; where they are hidden the
// objects of `below_wave_rows` (the panel's buttons) move up by `wave_rows_space` reference
// pixels, so that no gap is left where the rows would be. Any label may be unset.
class MissionStatsView : public engine::Component {
public:
    engine::Ref<engine::Text> kills;
    engine::Ref<engine::Text> head_shots;
    engine::Ref<engine::Text> accuracy;  // "67% (4 of 6 shots)"
    engine::Ref<engine::Text> time;      // "1:07"
    engine::Ref<engine::Text> cash;      // "+350"
    engine::Ref<engine::Text> gold;
    engine::Ref<engine::Text> wave;
    engine::Ref<engine::Text> best_wave;
    std::vector<engine::Ref<engine::GameObject>> wave_rows;
    std::vector<engine::Ref<engine::GameObject>> below_wave_rows;
    float wave_rows_space = 0.0f;

    // Registers the scene type "MissionStatsView": its fields by their scene names.
    static void register_type(engine::TypeRegistry& types);

protected:
    void on_enable() override;

private:
    float raised_ = 0.0f;  // how far `below_wave_rows` stand above their scene positions now
};

}  // namespace kw::mission
