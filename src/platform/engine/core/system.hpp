#pragma once

#include <nlohmann/json_fwd.hpp>
#include <string_view>

namespace kw::engine {

// A subsystem that the frame loop drives (physics, navigation, animation, services). Systems run
// in the order they were added.
class System {
public:
    virtual ~System() = default;
    // Key of this system's block in a scene file's "settings"; empty for none.
    virtual std::string_view settings_key() const { return {}; }
    // Reads the system's block of a scene's settings (nullptr when the scene has none) before
    // the scene replaces the old one. Throws std::invalid_argument for a bad block; the loader
    // turns it into a scene error and the old scene stays.
    virtual void read_settings(const nlohmann::json* settings) { (void)settings; }
    // After the new scene's objects are built and enabled, before their Start.
    virtual void scene_loaded() {}
    // Frame step 3, after FixedUpdate of all components.
    virtual void fixed_step(float dt) { (void)dt; }
    // Frame step 6.
    virtual void frame_step(float dt) { (void)dt; }
    // Frame step 8, before destroyed objects are removed.
    virtual void end_of_frame() {}
};

}  // namespace kw::engine
