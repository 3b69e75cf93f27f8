#pragma once

#include <ostream>

#include "platform/engine/core/log.hpp"

namespace kw::app {

// Points the game's log at a stream for the life of a run.
class LogTo {
public:
    explicit LogTo(std::ostream& s) : previous_(engine::Log::stream()) {
        engine::Log::set_stream(&s);
    }
    ~LogTo() { engine::Log::set_stream(previous_); }
    LogTo(const LogTo&) = delete;
    LogTo& operator=(const LogTo&) = delete;

private:
    std::ostream* previous_;
};

}  // namespace kw::app
