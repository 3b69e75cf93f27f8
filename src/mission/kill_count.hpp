#pragma once

#include "platform/engine/core/component.hpp"
#include "platform/engine/core/handle.hpp"

namespace kw::engine {
class Text;
}  // namespace kw::engine

namespace kw::mission {

// The heads-up kill count of a mission (scene type "KillCount"): `label` reads
// "Kills 2 / 5", the kills made against the level's target, and "Kills 5 / 5 +1" for a kill
// beyond it. The target is the deathcount the
// mission started with (the menu's or Restart's), the kills are that target less what
// deathcount still asks for, so it follows the combat hooks as soldiers die. Outside the
// missions (the wave mode keeps its own counters) the label's object is hidden.
class KillCount : public engine::Component {
public:
    engine::Ref<engine::Text> label;

    // Registers the scene type "KillCount": its fields by their scene names.
    static void register_type(engine::TypeRegistry& types);

protected:
    void start() override;
    void late_update() override;

private:
    void write();

    int target_ = 0;
    int shown_kills_ = -1;
};

}  // namespace kw::mission
