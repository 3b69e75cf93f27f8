#pragma once

#include <cstdint>
#include <optional>
#include <string>

namespace kw::mission {

// What the player did in the running mission, for its completion and failure panels and the
// end-of-mission log line. The combat hooks and GameManager count into it; each mission set-up
// (and so each Restart) starts it afresh.
struct MissionTally {
    int shots = 0;          // rounds fired by the player's weapons
    int hits = 0;           // shots that struck a soldier
    int head_shots = 0;     // shots that struck a soldier's head
    int kills = 0;          // soldiers that died, kills past the target included
    std::int64_t cash = 0;  // paid for head shots and body-shot kills
    std::int64_t gold = 0;
    double start = 0.0;         // game time of the set-up, seconds
    std::optional<double> end;  // game time of the player's death or the last required kill
    // The wave mode: the wave the run reached, and the best of every run up to this one's end.
    std::optional<int> wave;
    int best_wave = 0;
    bool new_best = false;  // this run beat the best stored before it

    // Of the shot being fired: whether one of its rays struck a soldier or a head yet.
    bool shot_hit = false;
    bool shot_head = false;

    // Hits per shot in whole percent, rounded; nullopt before the first shot.
    std::optional<int> accuracy_percent() const;
    // Seconds from the set-up to the end, or to `now` while the mission runs.
    double seconds(double now) const;
};

// The tally of the process's running mission.
MissionTally& mission_tally();

// "1:07": minutes and whole seconds (rounded down), for the panels.
std::string clock_text(double seconds);

// The log line of the mission's end, "Mission stats: kills 4, head shots 3, ...".
std::string tally_line(const MissionTally& tally, double now);

}  // namespace kw::mission
