#include "platform/engine/animation/animation_system.hpp"

#include <algorithm>

#include "platform/engine/animation/animation.hpp"
#include "platform/engine/animation/animator.hpp"

namespace kw::engine {
namespace {

template <typename T>
void join(std::vector<T*>& list, T& item) {
    if (std::find(list.begin(), list.end(), &item) == list.end())
        list.push_back(&item);
}

template <typename T>
void leave(std::vector<T*>& list, const T& item) {
    list.erase(std::remove(list.begin(), list.end(), &item), list.end());
}

}  // namespace

void AnimationSystem::add(Animation& animation) {
    join(animations_, animation);
}

void AnimationSystem::add(Animator& animator) {
    join(animators_, animator);
}

void AnimationSystem::remove(const Animation& animation) {
    leave(animations_, animation);
}

void AnimationSystem::remove(const Animator& animator) {
    leave(animators_, animator);
}

void AnimationSystem::frame_step(float dt) {
    // Advancing only writes fields, so the lists cannot change under the loops. What is being
    // destroyed this frame is left as it is: its driven components are already going.
    const auto going = [](const Component* c) {
        return c->is_destroying() || c->game_object().is_destroying();
    };
    for (Animation* a : animations_) {
        if (!going(a))
            a->advance(dt);
    }
    for (Animator* a : animators_) {
        if (!going(a))
            a->advance(dt);
    }
}

}  // namespace kw::engine
