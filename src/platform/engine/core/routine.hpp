#pragma once

#include <coroutine>
#include <cstdint>
#include <exception>
#include <utility>

namespace kw::engine {

class RoutineRunner;
struct RoutineRecord;

// A resumable routine: a member coroutine of a component, started with
// Component::start_routine. It does nothing until started; starting runs its first step at
// once. Between steps it waits on one of the awaitables below.
class Routine {
public:
    struct promise_type {
        RoutineRecord* record = nullptr;
        std::exception_ptr error;

        Routine get_return_object() {
            return Routine(std::coroutine_handle<promise_type>::from_promise(*this));
        }
        std::suspend_always initial_suspend() noexcept { return {}; }
        // Always suspends at the end so the runner owns the frame's destruction.
        std::suspend_always final_suspend() noexcept { return {}; }
        void return_void() {}
        void unhandled_exception() { error = std::current_exception(); }
    };
    using Handle = std::coroutine_handle<promise_type>;

    Routine() = default;
    explicit Routine(Handle h) : handle_(h) {}
    Routine(Routine&& other) noexcept : handle_(std::exchange(other.handle_, {})) {}
    Routine& operator=(Routine&& other) noexcept {
        if (this != &other) {
            reset();
            handle_ = std::exchange(other.handle_, {});
        }
        return *this;
    }
    Routine(const Routine&) = delete;
    Routine& operator=(const Routine&) = delete;
    ~Routine() { reset(); }

    // Hands the coroutine frame over to the runner.
    Handle release() { return std::exchange(handle_, {}); }

private:
    void reset() {
        if (handle_)
            handle_.destroy();
        handle_ = {};
    }
    Handle handle_;
};

// Weak handle on a started routine; reads as finished once the routine has ended or was
// stopped. `co_await handle` resumes the awaiting routine when that one ends.
class RoutineHandle {
public:
    RoutineHandle() = default;
    explicit RoutineHandle(std::uint64_t id) : id_(id) {}
    std::uint64_t id() const { return id_; }
    explicit operator bool() const { return id_ != 0; }
    friend bool operator==(RoutineHandle a, RoutineHandle b) { return a.id_ == b.id_; }

    bool await_ready() const noexcept { return false; }
    // Continues at once when the routine has already ended.
    bool await_suspend(Routine::Handle awaiting) const noexcept;
    void await_resume() const noexcept {}

private:
    std::uint64_t id_ = 0;
};

// Waits for `seconds` of game time: stands still while the time scale is 0, stretches while it
// is below 1. Resumes after the frame's updates, never in the frame it began.
struct WaitSeconds {
    double seconds;
    bool await_ready() const noexcept { return false; }
    void await_suspend(Routine::Handle h) const noexcept;
    void await_resume() const noexcept {}
};

// Resumes in the next frame, after its updates.
struct NextFrame {
    bool await_ready() const noexcept { return false; }
    void await_suspend(Routine::Handle h) const noexcept;
    void await_resume() const noexcept {}
};

// Resumes right after the next fixed (physics) step.
struct NextFixedStep {
    bool await_ready() const noexcept { return false; }
    void await_suspend(Routine::Handle h) const noexcept;
    void await_resume() const noexcept {}
};

inline WaitSeconds wait_seconds(double seconds) {
    return WaitSeconds{seconds};
}
inline NextFrame next_frame() {
    return {};
}
inline NextFixedStep next_fixed_step() {
    return {};
}

}  // namespace kw::engine
