#pragma once

#include <cstdint>
#include <string>

#include "platform/engine/core/component.hpp"

namespace kw::engine {
class Engine;
class GameObject;
}  // namespace kw::engine

namespace kw::framework {

// Destroys its object `lifetime` seconds of game time after it starts (scene type
// "TimedRemoval"): what a death leaves behind (a ragdoll, the host of a death sound) must not
// pile up over a long game. `group` names a kind of leftover so that a cap can be kept on it.
class TimedRemoval : public engine::Component {
public:
    float lifetime = 20.0f;  // seconds, >= 0
    std::string group;

    // Order of creation among all timed removals, for "oldest first".
    std::uint64_t serial() const { return serial_; }

    // Destroys the oldest objects of `group` beyond the newest `cap` (>= 0) that are not
    // already going.
    static void keep_newest(engine::Engine& engine, const std::string& group, int cap);

    // Registers the scene type "TimedRemoval": its fields by their scene names.
    static void register_type(engine::TypeRegistry& types);

protected:
    void awake() override;
    void start() override;

private:
    std::uint64_t serial_ = 0;
};

}  // namespace kw::framework
