/*
 * Answers games-service requests from local state, with a delay counted in frames. A request
 * decides at once whether it is accepted, then queues a closure; end_of_frame counts the frame and
 * runs the closures that are due, which is when sign-in state and records change. Reports share
 * answer_report, which applies the change, saves it and then calls back. Reports need a completed
 * sign-in, and that in turn needs initialize and activate, in that order.
 */
#include "platform/sdk/games_service.hpp"

#include <cmath>
#include <limits>
#include <stdexcept>

#include "platform/engine/core/log.hpp"

namespace kw::sdk {

GamesService::GamesService(std::filesystem::path state_file, Options options)
    : state_file_(std::move(state_file)), options_(options), state_(load_state_file(state_file_)) {
    // Repeats the assignment through the setter so that a negative delay becomes 0.
    set_answer_delay(options.answer_delay_frames);
}

void GamesService::initialize(const GamesServiceConfig& config) {
    config_ = config;
    initialized_ = true;
}

void GamesService::activate() {
    if (!initialized_) {
        engine::log("games service: activate before initialize");
        return;
    }
    active_ = true;
}

void GamesService::sign_in(GamesServiceCallback done) {
    // Fixed at the time of the request, but signed_in_ changes only on delivery: a report made
    // between the two is still refused.
    const bool ok =
        signed_in_ || (active_ && options_.behaviour != GamesServiceBehaviour::fail_sign_in);
    answer_later([this, ok, done = std::move(done)] {
        if (ok && !signed_in_)
            engine::log("games service: signed in");
        if (!ok)
            engine::log("games service: sign-in failed");
        if (ok)
            signed_in_ = true;
        if (done)
            done(ok);
    });
}

void GamesService::increment_achievement(std::string id, int steps, GamesServiceCallback done) {
    answer_report(
        reports_accepted() && steps > 0,
        [this, id = std::move(id), steps] {
            // Creates the record on first use. Since accepted steps are positive, the sum can only
            // overflow upwards, hence the clamp to the maximum.
            std::int64_t& total = state_.achievements[id].steps;
            // Saturates: a signed overflow would be undefined.
            if (__builtin_add_overflow(total, steps, &total))
                total = std::numeric_limits<std::int64_t>::max();
            return true;
        },
        std::move(done));
}

void GamesService::report_progress(std::string id, double progress, GamesServiceCallback done) {
    const bool in_range = std::isfinite(progress) && progress >= 0.0 && progress <= 100.0;
    answer_report(
        reports_accepted() && in_range,
        [this, id = std::move(id), progress] {
            auto [it, added] = state_.achievements.try_emplace(id);
            AchievementRecord& record = it->second;
            // With 40 stored, a report of 30 changes nothing and skips the save, yet the callback
            // still gets true because the report was accepted.
            if (!added && progress <= record.progress)
                return false;
            // Must be read before the progress is overwritten, as it compares the old state with
            // the new value.
            const bool unlocks = !record.unlocked() && progress >= 100.0;
            record.progress = progress;
            if (unlocks && config_.unlock_popups) {
                engine::log("games service: achievement unlocked " + id + " (pop-up at " +
                            std::to_string(popup_gravity_) + ")");
            }
            return true;
        },
        std::move(done));
}

void GamesService::report_score(std::string leaderboard_id, std::int64_t score,
                                GamesServiceCallback done) {
    answer_report(
        reports_accepted(),
        [this, id = std::move(leaderboard_id), score] {
            // Looked up with find so that a first score is stored whatever its value, even a
            // negative one; an equal score is not a change.
            const auto it = state_.best_scores.find(id);
            if (it != state_.best_scores.end() && it->second >= score)
                return false;
            state_.best_scores[id] = score;
            return true;
        },
        std::move(done));
}

void GamesService::show_achievements() {
    if (!signed_in_) {
        engine::log("games service: achievements screen needs a signed-in player");
        return;
    }
    engine::log("games service: achievements screen");
}

void GamesService::show_leaderboard(std::string_view leaderboard_id) {
    if (!signed_in_) {
        engine::log("games service: leaderboard screen needs a signed-in player");
        return;
    }
    engine::log("games service: leaderboard screen " + std::string(leaderboard_id));
}

void GamesService::end_of_frame() {
    ++frames_ended_;
    // One at a time, so answers queued by a callback wait for a later frame and a throwing
    // callback leaves the others queued.
    for (std::size_t i = 0; i < pending_.size();) {
        // The index moves only past answers not yet due; after an erase the next answer has
        // already slid into position i.
        if (pending_[i].due > frames_ended_) {
            ++i;
            continue;
        }
        std::function<void()> deliver = std::move(pending_[i].deliver);
        pending_.erase(pending_.begin() + static_cast<std::ptrdiff_t>(i));
        deliver();
    }
}

void GamesService::answer_later(std::function<void()> deliver) {
    // The closure is dropped here, so under never_answer a report also leaves the record
    // untouched.
    if (options_.behaviour == GamesServiceBehaviour::never_answer)
        return;
    const auto delay = static_cast<std::uint64_t>(options_.answer_delay_frames);
    // The 1 stands for the end of the current frame. With 10 frames ended, delay 0 gives due 11,
    // reached at the coming end_of_frame, and delay 1 gives 12.
    pending_.push_back(Answer{frames_ended_ + 1 + delay, std::move(deliver)});
}

void GamesService::answer_report(bool accepted, std::function<bool()> apply,
                                 GamesServiceCallback done) {
    answer_later([this, accepted, apply = std::move(apply), done = std::move(done)] {
        // The save comes before the callback, which therefore sees the updated record.
        if (accepted && apply())
            save();
        if (done)
            done(accepted);
    });
}

bool GamesService::reports_accepted() const {
    // active_ needs no check here, because signed_in_ can become true only through a request made
    // while active.
    return signed_in_ && options_.behaviour != GamesServiceBehaviour::refuse_reports;
}

void GamesService::save() {
    try {
        save_state_file(state_file_, state_);
    } catch (const std::runtime_error& e) {
        engine::log(std::string("games service: ") + e.what());
    }
}

GamesService& games_service(engine::Engine& engine) {
    GamesService* service = engine.system<GamesService>();
    if (service == nullptr)
        throw std::logic_error("no games service: the program must add a GamesService system");
    return *service;
}

}  // namespace kw::sdk
