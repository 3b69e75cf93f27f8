/*
 * Shows mission progress by polling the shared death counter rather than receiving events. start()
 * fixes the target and decides whether the label is used at all; late_update() then calls write(),
 * which touches the text only when the number changes.
 */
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
        // Dropping the reference makes every later write() return at once, so the hidden label
        // costs nothing per frame.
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
    // A target of 5 with deathcount at -1 gives 6 kills, shown as "Kills 5 / 5 +1"; a deathcount
    // above the target gives 0.
    const int kills = std::max(0, target_ - flags.deathcount);
    // shown_kills_ begins at -1, so the first call writes even when there are no kills.
    if (kills == shown_kills_)
        return;
    shown_kills_ = kills;
    // Kills beyond the target (during the kill camera) are shown apart: "Kills 5 / 4" reads
    // as a miscount.
    const int counted = std::min(kills, target_);
    std::string line = "Kills " + std::to_string(counted) + " / " + std::to_string(target_);
    if (kills > counted)
        line += " +" + std::to_string(kills - counted);
    text->set_text(std::move(line));
}

void KillCount::register_type(engine::TypeRegistry& types) {
    types.add<KillCount>("KillCount").field("label", &KillCount::label);
}

}  // namespace kw::mission
