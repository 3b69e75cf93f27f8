/*
 * Bundles the audio library into a Module of two callbacks: one adds the audio source component to
 * the global type registry, the other gives an engine its own AudioSystem, constructed with that
 * engine.
 */
#include "platform/engine/audio/audio_module.hpp"

#include <memory>

#include "platform/engine/audio/audio_source_component.hpp"
#include "platform/engine/audio/audio_system.hpp"
#include "platform/engine/core/engine.hpp"
#include "platform/engine/core/reflection.hpp"

namespace kw::engine {
namespace {

void register_types() {
    TypeRegistry& types = TypeRegistry::global();
    AudioSourceComponent::register_type(types);
}

void add_systems(Engine& engine) {
    engine.add_system(std::make_unique<AudioSystem>(engine));
}

}  // namespace

Module audio_module() {
    return {.register_types = register_types, .add_systems = add_systems};
}

}  // namespace kw::engine
