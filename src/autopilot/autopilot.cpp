#include "autopilot/autopilot.hpp"

#include "autopilot/screen.hpp"
#include "platform/engine/core/engine.hpp"

namespace kw::autopilot {

Autopilot::Autopilot(std::uint64_t seed, bool campaign, int first_level, Skill skill)
    : player_(seed, skill) {
    if (campaign)
        campaign_.emplace(first_level);
}

void Autopilot::before_frame(engine::Engine& engine) {
    // A new scene, or the same one again: what the bot knew of the last is gone.
    if (engine.scene_name() != scene_ || engine.time().level_load_time != scene_loaded_at_) {
        scene_ = engine.scene_name();
        scene_loaded_at_ = engine.time().level_load_time;
        player_.reset(engine);
    }
    const Screen screen(engine);
    if (campaign_ && campaign_->drive(engine, screen))
        return;
    player_.drive(engine, screen);
}

void Autopilot::after_frame(engine::Engine& engine) {
    if (campaign_)
        campaign_->observe(engine);
}

}  // namespace kw::autopilot
