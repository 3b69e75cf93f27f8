#pragma once

#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "platform/engine/core/routine.hpp"
#include "platform/engine/core/time.hpp"

namespace kw::engine {

class Component;
class RoutineRunner;

enum class RoutineWait { None, Seconds, Frame, FixedStep, Routine, Ready };

// Book-keeping of one started routine; owned by the runner.
struct RoutineRecord {
    std::uint64_t id = 0;
    Routine::Handle handle;
    Component* owner = nullptr;
    std::string name;
    RoutineRunner* runner = nullptr;
    RoutineWait wait = RoutineWait::None;
    double wake_time = 0.0;
    std::uint64_t wait_frame = 0;  // frame (or fixed step) in which the wait began
    std::uint64_t waiting_on = 0;
    bool running = false;  // inside one of its steps right now
    bool stopped = false;
    std::vector<std::uint64_t> waiters;
};

// Runs every routine of the engine. Routines resume at fixed points of the frame (see
// Engine::frame); within one pass they resume in the order they were started. Records are
// also kept by owner, so stopping a component's routines costs only those routines.
class RoutineRunner {
public:
    explicit RoutineRunner(const Time& time) : time_(&time) {}
    ~RoutineRunner();
    RoutineRunner(const RoutineRunner&) = delete;
    RoutineRunner& operator=(const RoutineRunner&) = delete;

    // Runs the routine's first step before returning. `name` lets it be stopped by name. The
    // owner must be live (the Component refuses routines on a finished owner).
    RoutineHandle start(Component& owner, Routine routine, std::string name);
    bool is_running(RoutineHandle handle) const;
    void stop(RoutineHandle handle);
    // Stops the owner's routines with this name (all of them when several run).
    void stop_named(const Component& owner, std::string_view name);
    void stop_all(const Component& owner);
    int running_count(const Component& owner) const;
    // Every routine not yet finished or freed, of any owner.
    std::size_t count() const { return records_.size(); }

    // Resumes routines whose next-fixed-step wait is over; call after each physics step.
    void run_fixed_step_pass();
    // Resumes routines waiting for the next frame, for seconds that have passed, or whose
    // awaited routine was stopped; call after the frame's updates.
    void run_frame_pass();

    const Time& time() const { return *time_; }

private:
    // Awaiting a routine handle suspends on it here.
    friend class RoutineHandle;
    void wait_on(RoutineRecord& waiter, std::uint64_t target);
    bool is_live(std::uint64_t id) const;

    void resume(RoutineRecord& record);
    void end(RoutineRecord& record, bool finished);
    void forget(RoutineRecord& record);
    std::vector<std::uint64_t> live_ids(const Component& owner) const;
    template <typename Due>
    void run_pass(Due due);

    const Time* time_;
    std::uint64_t next_id_ = 1;
    std::map<std::uint64_t, std::unique_ptr<RoutineRecord>> records_;
    std::unordered_map<const Component*, std::vector<std::uint64_t>> by_owner_;
};

}  // namespace kw::engine
