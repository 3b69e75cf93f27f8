#pragma once

#include <cstdint>
#include <optional>
#include <string>

#include "autopilot/campaign.hpp"
#include "autopilot/player_bot.hpp"

namespace kw::engine {
class Engine;
}  // namespace kw::engine

namespace kw::autopilot {

// The bot at the controls: plays the mission on screen, and with a campaign also goes through
// the menu from level to level. It only fills the engine's input snapshot, before each frame,
// as the window's events would.
class Autopilot {
public:
    // With `campaign`, the bot plays one from `first_level` (a mission or the wave mode).
    Autopilot(std::uint64_t seed, bool campaign, int first_level = state::levels::kFirstMission,
              Skill skill = Skill::Expert);

    // Before each frame.
    void before_frame(engine::Engine& engine);
    // After each frame.
    void after_frame(engine::Engine& engine);

    // The campaign, when this bot plays one.
    const Campaign* campaign() const { return campaign_ ? &*campaign_ : nullptr; }
    // A campaign that has ended: the run can stop.
    bool finished() const { return campaign_ && campaign_->finished(); }

private:
    PlayerBot player_;
    std::optional<Campaign> campaign_;
    double scene_loaded_at_ = -1.0;
    std::string scene_;
};

}  // namespace kw::autopilot
