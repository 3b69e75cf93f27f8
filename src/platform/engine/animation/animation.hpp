#pragma once

#include <map>
#include <string>
#include <string_view>
#include <vector>

#include "platform/engine/animation/animation_data.hpp"
#include "platform/engine/animation/clip_animation.hpp"
#include "platform/engine/animation/curve_target.hpp"
#include "platform/engine/core/component.hpp"

namespace kw::engine {

// Clip playback on an object. Curves write into float fields of other components on the same
// object ("Type.field"); the AnimationSystem advances it by game time in frame step 6 while it
// is enabled on an active object. Blending and wrap rules are those of ClipAnimation.
class Animation : public Component {
public:
    // Scene data, turned into clip states on first use (waking, or the first call below).
    std::vector<AnimationClipEntry> clips;
    bool play_automatically = true;  // plays default_clip on each enable
    std::string default_clip;        // empty: play() has nothing to play

    // Adds or replaces a clip at run time (also in `clips`); its state is stopped.
    ClipState& add_clip(AnimationClipEntry entry);

    // Plays default_clip; false if there is none.
    bool play();
    // Plays a clip at weight 1 and stops the others of its layer; false for an unknown name.
    bool play(std::string_view name);
    // Fades the clip in over `fade` seconds and the others of its layer out.
    bool cross_fade(std::string_view name, float fade = ClipAnimation::kDefaultFade);
    void stop();
    bool stop(std::string_view name);
    void rewind();
    bool is_playing() const;
    bool is_playing(std::string_view name) const;
    // The wrap mode of every clip it holds, at once (the soldiers loop all theirs); clips added
    // later keep their own.
    void set_wrap_mode(WrapMode mode);
    WrapMode wrap_mode() const;
    // The state of a clip (speed, time, normalized time, weight, layer, wrap mode) to read or
    // set; nullptr for an unknown name.
    ClipState* state(std::string_view name);

    // Moves clips on by `dt` game seconds (>= 0) and writes the sampled curves into their
    // fields. Called by the AnimationSystem.
    void advance(float dt);

    // Registers the scene type "Animation": its fields by their scene names.
    static void register_type(TypeRegistry& types);

protected:
    void awake() override;
    void on_enable() override;
    void on_disable() override;
    void on_destroy() override;

private:
    struct Binding {
        CurveTarget target;
        Ref<Component> component;
        bool resolved = false;
        bool reported = false;  // one log line per fault, not one per frame
    };

    ClipAnimation& model() const;
    void write(std::string_view target, float value);
    Component* find_target(Binding& binding);
    void report(Binding& binding, const std::string& message);
    void leave_system();

    mutable ClipAnimation model_;
    mutable bool built_ = false;
    bool warned_no_system_ = false;
    std::map<std::string, Binding, std::less<>> bindings_;
};

}  // namespace kw::engine
