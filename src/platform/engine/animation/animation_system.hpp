#pragma once

#include <cstddef>
#include <vector>

#include "platform/engine/core/system.hpp"

namespace kw::engine {

class Animation;
class Animator;

// Advances every enabled Animation and Animator of active objects in frame step 6 by the
// frame's game delta time, so animation freezes at time scale 0. Components join on enable and
// leave on disable or destruction; they are advanced in the order they joined.
class AnimationSystem : public System {
public:
    // Joining twice changes nothing.
    void add(Animation& animation);
    void add(Animator& animator);
    void remove(const Animation& animation);
    void remove(const Animator& animator);
    std::size_t animation_count() const { return animations_.size(); }
    std::size_t animator_count() const { return animators_.size(); }

    // `dt` in game seconds, >= 0.
    void frame_step(float dt) override;

private:
    // Raw pointers are safe: a component leaves before it is destroyed, and the engine tears
    // objects down before its systems.
    std::vector<Animation*> animations_;
    std::vector<Animator*> animators_;
};

}  // namespace kw::engine
