/*
 * Two small scene components: one turns its object by an angle scaled by the frame's time, so its
 * speed does not depend on the frame rate; the other counts and logs from a coroutine begun in
 * start().
 */
#include "app/demo_components.hpp"

#include "platform/engine/core/engine.hpp"
#include "platform/engine/core/log.hpp"
#include "platform/engine/core/reflection.hpp"

namespace kw::app {

void Spinner::update() {
    transform().rotate({0.0f, degrees_per_second * engine().time().delta_time, 0.0f}, false);
}

void Beacon::start() {
    start_routine(pulse(), "pulse");
}

engine::Routine Beacon::pulse() {
    // The wait comes first, so message 1 appears an interval after the start.
    for (;;) {
        co_await engine::wait_seconds(interval);
        ++count;
        engine::log(message + " " + std::to_string(count));
    }
}

void Spinner::register_type(engine::TypeRegistry& types) {
    types.add<Spinner>("Spinner").field("degrees_per_second", &Spinner::degrees_per_second);
}

void Beacon::register_type(engine::TypeRegistry& types) {
    types.add<Beacon>("Beacon")
        .field("message", &Beacon::message)
        .field("interval", &Beacon::interval);
}

}  // namespace kw::app
