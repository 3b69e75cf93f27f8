#include "mission/kill_count.hpp"

#include <algorithm>
#include <string>

#include "platform/engine/core/game_object.hpp"
#include "platform/engine/core/reflection.hpp"
#include "platform/engine/ui/graphic.hpp"
#include "state/flags.hpp"
#include "state/levels.hpp"

namespace kw::mission {
namespace {

using state::flags;
using state::levels::kFirstMission;
using state::levels::kLastMission;

}  // namespace

void KillCount::start() {
    engine::Text* text = label.get();
    if (text == nullptr)
        return;
    const bool mission = flags.levelnum >= kFirstMission && flags.levelnum <= kLastMission;
    text->game_object().set_active(mission);
    if (!mission) {
        label = {};
        return;
    }
    target_ = flags.deathcount;
    write();
}

void KillCount::late_update() {
    write();
}

void KillCount::write() {
    engine::Text* text = label.get();
    if (text == nullptr)
        return;
    const int kills = std::max(0, target_ - flags.deathcount);
    if (kills == shown_kills_)
        return;
    shown_kills_ = kills;
    text->set_text("Kills " + std::to_string(kills) + " / " + std::to_string(target_));
}

void KillCount::register_type(engine::TypeRegistry& types) {
    types.add<KillCount>("KillCount").field("label", &KillCount::label);
}

}  // namespace kw::mission
