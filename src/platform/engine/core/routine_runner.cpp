/*
 * Drives component coroutines from first step to destruction. `start` runs the first step at once;
 * an awaitable then writes into the routine's RoutineRecord what it waits for, and a later pass
 * resumes the records that are due. A finished routine goes through `end`, which frees it and
 * resumes the routines awaiting it; `stop` takes the same path but leaves them for a frame pass. A
 * resume can start, stop or free other routines, so the loops here hold ids and look the records
 * up again.
 */
#include "platform/engine/core/routine_runner.hpp"

#include <algorithm>

namespace kw::engine {
namespace {

RoutineRecord& record_of(Routine::Handle h) {
    return *h.promise().record;
}

}  // namespace

// Returning false resumes the awaiting routine at once. Ids start at 1, so a default handle with
// id 0 counts as ended too.
bool RoutineHandle::await_suspend(Routine::Handle awaiting) const noexcept {
    RoutineRecord& waiter = record_of(awaiting);
    if (!waiter.runner->is_live(id_))
        return false;
    waiter.runner->wait_on(waiter, id_);
    return true;
}

void WaitSeconds::await_suspend(Routine::Handle h) const noexcept {
    RoutineRecord& r = record_of(h);
    r.wait = RoutineWait::Seconds;
    // At time 10.0 a wait of 0.5 is due at 10.5. The frame number is kept too, so a wait of 0
    // seconds still lasts until a later frame.
    r.wake_time = r.runner->time().time + seconds;
    r.wait_frame = r.runner->time().frame_count;
}

void NextFrame::await_suspend(Routine::Handle h) const noexcept {
    RoutineRecord& r = record_of(h);
    r.wait = RoutineWait::Frame;
    r.wait_frame = r.runner->time().frame_count;
}

void NextFixedStep::await_suspend(Routine::Handle h) const noexcept {
    RoutineRecord& r = record_of(h);
    r.wait = RoutineWait::FixedStep;
    r.wait_frame = r.runner->time().fixed_step_count;
}

RoutineRunner::~RoutineRunner() {
    for (auto& [id, record] : records_) {
        if (record->handle)
            record->handle.destroy();
    }
}

RoutineHandle RoutineRunner::start(Component& owner, Routine routine, std::string name) {
    auto record = std::make_unique<RoutineRecord>();
    record->id = next_id_++;
    record->handle = routine.release();
    record->owner = &owner;
    record->name = std::move(name);
    record->runner = this;
    if (!record->handle)
        return RoutineHandle();
    // Must precede the first resume, since the awaitables find the record through the promise.
    record->handle.promise().record = record.get();
    RoutineRecord& ref = *record;
    by_owner_[&owner].push_back(ref.id);
    records_.emplace(ref.id, std::move(record));
    // Copied before the step, which may end the routine and free the record; the handle returned
    // then reads as finished.
    const std::uint64_t id = ref.id;
    resume(ref);
    return RoutineHandle(id);
}

bool RoutineRunner::is_live(std::uint64_t id) const {
    auto it = records_.find(id);
    return it != records_.end() && !it->second->stopped;
}

bool RoutineRunner::is_running(RoutineHandle handle) const {
    return is_live(handle.id());
}

void RoutineRunner::wait_on(RoutineRecord& waiter, std::uint64_t target) {
    waiter.wait = RoutineWait::Routine;
    waiter.waiting_on = target;
    records_.at(target)->waiters.push_back(waiter.id);
}

void RoutineRunner::stop(RoutineHandle handle) {
    auto it = records_.find(handle.id());
    if (it != records_.end() && !it->second->stopped)
        end(*it->second, false);
}

// Returns a copy because `stop` edits the owner's list through `forget` while the callers loop.
std::vector<std::uint64_t> RoutineRunner::live_ids(const Component& owner) const {
    std::vector<std::uint64_t> ids;
    if (auto owned = by_owner_.find(&owner); owned != by_owner_.end()) {
        for (std::uint64_t id : owned->second) {
            if (!records_.at(id)->stopped)
                ids.push_back(id);
        }
    }
    return ids;
}

void RoutineRunner::stop_named(const Component& owner, std::string_view name) {
    for (std::uint64_t id : live_ids(owner)) {
        auto it = records_.find(id);
        if (it != records_.end() && it->second->name == name)
            stop(RoutineHandle(id));
    }
}

void RoutineRunner::stop_all(const Component& owner) {
    for (std::uint64_t id : live_ids(owner))
        stop(RoutineHandle(id));
}

int RoutineRunner::running_count(const Component& owner) const {
    return static_cast<int>(live_ids(owner).size());
}

void RoutineRunner::forget(RoutineRecord& record) {
    const std::uint64_t id = record.id;
    if (auto owned = by_owner_.find(record.owner); owned != by_owner_.end()) {
        std::erase(owned->second, id);
        if (owned->second.empty())
            by_owner_.erase(owned);
    }
    record.handle.destroy();
    records_.erase(id);
}

void RoutineRunner::resume(RoutineRecord& record) {
    record.wait = RoutineWait::None;
    // While this is set, `end` leaves the frame alone, as destroying a coroutine that is still
    // executing is undefined behaviour.
    record.running = true;
    record.handle.resume();
    record.running = false;
    if (record.stopped) {
        // Stopped from inside its own step: the frame could only be freed now.
        forget(record);
        return;
    }
    if (record.handle.done())
        end(record, true);
}

void RoutineRunner::end(RoutineRecord& record, bool finished) {
    record.stopped = true;
    // The error, waiters and id are taken out now because `forget` frees the frame and record that
    // hold them.
    std::exception_ptr error = finished ? record.handle.promise().error : nullptr;
    std::vector<std::uint64_t> waiters = std::move(record.waiters);
    const std::uint64_t id = record.id;
    if (!record.running)
        forget(record);
    // A routine that ended wakes its waiters at once; one that was stopped lets them go on at
    // the next pass instead, since the stopper is still mid-step.
    for (std::uint64_t waiter_id : waiters) {
        auto it = records_.find(waiter_id);
        if (it == records_.end() || it->second->stopped)
            continue;
        RoutineRecord& waiter = *it->second;
        if (waiter.wait != RoutineWait::Routine || waiter.waiting_on != id)
            continue;
        if (finished) {
            resume(waiter);
        } else {
            waiter.wait = RoutineWait::Ready;
        }
    }
    // Thrown last, so the record is freed and the waiters are woken before the failure reaches
    // whoever resumed the routine.
    if (error)
        std::rethrow_exception(error);
}

template <typename Due>
void RoutineRunner::run_pass(Due due) {
    // Ids are gathered first because a resume may change `records_`. Map order is start order, and
    // routines started during the pass are left out of it.
    std::vector<std::uint64_t> ids;
    for (auto& [id, r] : records_) {
        if (!r->stopped && due(*r))
            ids.push_back(id);
    }
    for (std::uint64_t id : ids) {
        auto it = records_.find(id);
        // Tested again because an earlier routine in this pass may have stopped or freed this one.
        if (it == records_.end() || it->second->stopped || !due(*it->second))
            continue;
        resume(*it->second);
    }
}

void RoutineRunner::run_fixed_step_pass() {
    run_pass([this](const RoutineRecord& r) {
        return r.wait == RoutineWait::FixedStep && time_->fixed_step_count > r.wait_frame;
    });
}

void RoutineRunner::run_frame_pass() {
    run_pass([this](const RoutineRecord& r) {
        switch (r.wait) {
            case RoutineWait::Frame:
                return time_->frame_count > r.wait_frame;
            // The 1e-9 absorbs floating-point rounding: at time 10.4999999995 a wake time of 10.5
            // is already due.
            case RoutineWait::Seconds:
                // Game time stands still at time scale 0, and so do these waits.
                return time_->time_scale > 0.0f && time_->frame_count > r.wait_frame &&
                       time_->time + 1e-9 >= r.wake_time;
            // Set by `end` when the awaited routine was stopped.
            case RoutineWait::Ready:
                return true;
            default:
                return false;
        }
    });
}

}  // namespace kw::engine
