#pragma once

#include <optional>
#include <ostream>

namespace kw::engine {
class Engine;
}

namespace kw::app {

// "completed" or "failed" while the mission's completion or failure panel is up, else null.
const char* panel_outcome(const engine::Engine& engine);

// Tells a headless run as it plays, for a person watching the terminal: each mission as it
// starts with its kill target, every kill (and whether it was a head shot) at its time in the
// mission, each new wave, the player's fall, and the outcome once the completion or failure
// panel comes up.
class Narration {
public:
    explicit Narration(std::ostream& out) : out_(out) {}
    // After each engine frame.
    void after_frame(engine::Engine& engine);

private:
    void start_mission(bool restart);

    std::ostream& out_;
    std::optional<double> loaded_;
    bool in_mission_ = false;
    int level_ = 0;
    int target_ = 0;
    int kills_ = 0;
    int head_shots_seen_ = 0;
    int head_shots_ = 0;
    int wave_ = 0;
    bool fallen_ = false;
    bool over_ = false;
};

}  // namespace kw::app
