#pragma once

namespace kw::engine {

// Registers AudioSource with the scene files' type table; calling it again changes nothing.
// The engine also needs an AudioSystem for sources to be heard and to move on.
void register_audio_types();

}  // namespace kw::engine
