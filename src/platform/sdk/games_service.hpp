#pragma once

#include <cstdint>
#include <filesystem>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/engine/core/engine.hpp"
#include "platform/engine/core/system.hpp"
#include "platform/sdk/games_service_config.hpp"
#include "platform/sdk/games_service_state.hpp"

namespace kw::sdk {

// How the local games service answers; tests and the headless runner script it.
enum class GamesServiceBehaviour {
    succeed,         // sign-in and reports succeed
    fail_sign_in,    // sign-in answers false; reports of a signed-out player fail
    refuse_reports,  // sign-in succeeds; reports and increments answer false
    never_answer,    // no request is ever answered
};

// Answered with true on success; an empty callback is allowed.
using GamesServiceCallback = std::function<void(bool success)>;

// Local stand-in for the online games service: sign-in, achievements, leaderboards and the
// service's own screens. Every answer is queued and delivered on the game thread at the end of
// a frame, `answer_delay_frames` frames after the frame of the request (0: the end of that same
// frame). Its record (achievement progress, best scores) lives in its own JSON file, rewritten
// whenever a delivered answer changes it; a failed write is logged and the record kept in
// memory. Reports are accepted for any identifier: the service holds no list of the game's.
class GamesService : public engine::System {
public:
    struct Options {
        GamesServiceBehaviour behaviour = GamesServiceBehaviour::succeed;
        int answer_delay_frames = 1;
    };

    // Loads the record from `state_file` as load_state_file does; throws std::runtime_error
    // when a bad file cannot be set aside.
    explicit GamesService(std::filesystem::path state_file, Options options);
    explicit GamesService(std::filesystem::path state_file)
        : GamesService(std::move(state_file), Options{}) {}

    // Sets up the client; a later call replaces the configuration.
    void initialize(const GamesServiceConfig& config);
    // Makes this client the platform's games service; requires initialize first (else a log
    // line and nothing else).
    void activate();
    bool active() const { return active_; }

    bool signed_in() const { return signed_in_; }
    // Signs the local player in. Answers false when not active or when scripted to fail; an
    // already signed-in player is answered true.
    void sign_in(GamesServiceCallback done);
    // Where the service's pop-ups appear: kGravityTop (the default) or kGravityBottom.
    void set_popup_gravity(int gravity) { popup_gravity_ = gravity; }
    int popup_gravity() const { return popup_gravity_; }

    // Adds `steps` (> 0) to an incremental achievement. Answers false when signed out, for
    // steps <= 0 or when reports are refused.
    void increment_achievement(std::string id, int steps, GamesServiceCallback done);
    // Records `progress` per cent (0..100; 100 unlocks) for an achievement; progress never goes
    // down. Answers false when signed out, for progress outside 0..100 or when refused.
    void report_progress(std::string id, double progress, GamesServiceCallback done);
    // Records a score for a leaderboard, kept when it beats the best. Answers false when signed
    // out or when refused.
    void report_score(std::string leaderboard_id, std::int64_t score, GamesServiceCallback done);

    // The service's own screens. Headless they are a log line; signed out they do not open.
    void show_achievements();
    void show_leaderboard(std::string_view leaderboard_id);

    // Applies to requests made from now on.
    void set_behaviour(GamesServiceBehaviour behaviour) { options_.behaviour = behaviour; }
    GamesServiceBehaviour behaviour() const { return options_.behaviour; }
    // Frames >= 0 (negative counts as 0); applies to requests made from now on.
    void set_answer_delay(int frames) { options_.answer_delay_frames = frames < 0 ? 0 : frames; }

    const GamesServiceState& state() const { return state_; }
    const std::filesystem::path& state_file() const { return state_file_; }
    // Answers queued and not yet delivered.
    std::size_t pending_answers() const { return pending_.size(); }

    void end_of_frame() override;

private:
    struct Answer {
        std::uint64_t due;
        std::function<void()> deliver;
    };
    void answer_later(std::function<void()> deliver);
    // Queues `done(accepted)`; when accepted, `apply` runs first and a change is saved.
    void answer_report(bool accepted, std::function<bool()> apply, GamesServiceCallback done);
    bool reports_accepted() const;
    void save();

    std::filesystem::path state_file_;
    Options options_;
    GamesServiceState state_;
    GamesServiceConfig config_;
    bool initialized_ = false;
    bool active_ = false;
    bool signed_in_ = false;
    int popup_gravity_ = kGravityTop;
    std::uint64_t frames_ended_ = 0;
    std::vector<Answer> pending_;
};

// The games service of the engine. Throws std::logic_error when the program set up none.
GamesService& games_service(engine::Engine& engine);

}  // namespace kw::sdk
