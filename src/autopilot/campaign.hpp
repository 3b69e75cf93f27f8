#pragma once

#include <optional>
#include <string>
#include <vector>

#include "state/levels.hpp"

namespace kw::engine {
class Engine;
}  // namespace kw::engine

namespace kw::autopilot {

class Screen;

// How one level of a campaign went: "completed", "failed", "gave up" (still unfinished after
// the time a campaign gives a mission) or "playing" (the run ended first),
// the game seconds of its last attempt, its attempts, and for the wave mode the wave reached.
struct LevelRecord {
    int level = 0;
    std::string outcome = "playing";
    double game_seconds = 0.0;
    int attempts = 1;
    std::optional<int> wave;
};

// The player's way through the menu: from the main menu through the armoury and the mission
// choice to the level page, and the level's button; after a mission, "Next" on its completion
// panel, or "Restart" on its failure panel while tries remain. The missions in order, then
// the wave mode until the player falls. A mission still unfinished after ten minutes of
// game time is given up like a player would, through the pause panel's "Restart". It presses only
// buttons that show on screen and can be pressed, one at a time, and reads the outcome from the
// panel that comes up. Before a level, while the cash shown allows, it buys the medic shop's
// largest pack until it holds six kits, as a player saving his skin for the harder levels would.
class Campaign {
public:
    static constexpr int kTries = 3;
    static constexpr double kGiveUpAfter = 600.0;

    explicit Campaign(int first_level = state::levels::kFirstMission) : level_(first_level) {}

    // Presses this frame's button, if any; call before the frame. Returns true while the menu
    // or a mission's end panel has the bot's attention (the player bot stays out).
    bool drive(engine::Engine& engine, const Screen& screen);
    // Reads the outcome of the frame that ran; call after it.
    void observe(engine::Engine& engine);

    bool finished() const { return finished_; }
    const std::vector<LevelRecord>& records() const { return records_; }
    // Why the campaign stopped early; empty when it ran to its end.
    const std::string& stopped() const { return stopped_; }

private:
    bool press(engine::Engine& engine, const Screen& screen, const std::string& name);
    bool shop(engine::Engine& engine, const Screen& screen);
    void finish(std::string why);
    LevelRecord& current();

    int level_;
    std::vector<LevelRecord> records_;
    bool ended_ = false;  // the current attempt's end panel is up
    double last_press_ = -10.0;
    double waiting_since_ = -1.0;
    bool giving_up_ = false;
    bool shopped_ = false;  // the medic shop was visited before this level
    bool finished_ = false;
    std::string stopped_;
};

}  // namespace kw::autopilot
