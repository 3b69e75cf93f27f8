/*
 * Registers the two animation components with the global type table, pairing each scene field name
 * with the member that holds it.
 */
#include "platform/engine/animation/animation_types.hpp"

#include "platform/engine/animation/animation.hpp"
#include "platform/engine/animation/animator.hpp"
#include "platform/engine/core/reflection.hpp"

namespace kw::engine {

void register_animation_types() {
    TypeRegistry::global()
        .add<Animation>("Animation")
        .field("clips", &Animation::clips)
        .field("play_automatically", &Animation::play_automatically)
        .field("default_clip", &Animation::default_clip);
    // Only the authored lists are registered; the built model and its flags get no entry here.
    TypeRegistry::global()
        .add<Animator>("Animator")
        .field("states", &Animator::states)
        .field("transitions", &Animator::transitions);
}

}  // namespace kw::engine
