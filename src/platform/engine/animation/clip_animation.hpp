#pragma once

#include <cstddef>
#include <deque>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "platform/engine/animation/curve.hpp"

namespace kw::engine {

// What a state does when its time runs past an end of its clip (the start, when it plays
// backwards).
enum class WrapMode {
    Once,          // stops and rewinds to 0
    Loop,          // wraps around and keeps playing
    ClampForever,  // holds the end pose and keeps playing
};

struct Clip {
    std::string name;
    float length = 0.0f;  // seconds, >= 0
    WrapMode wrap = WrapMode::Once;
    std::vector<Curve> curves;
};

// Playback of one clip. Every field except `name` may be written directly; writing `name` has
// no effect on lookups.
struct ClipState {
    std::string name;
    float length = 0.0f;  // seconds, from the clip
    float speed = 1.0f;   // playback rate; negative plays backwards
    float time = 0.0f;    // seconds into the clip
    WrapMode wrap_mode = WrapMode::Once;
    int layer = 0;         // any integer; higher layers override lower ones
    float weight = 0.0f;   // blend weight, 0..1
    bool enabled = false;  // playing

    // time / length; 0 for a zero-length clip.
    float normalized_time() const;
    // Sets time = t × length; t is not limited to 0..1.
    void set_normalized_time(float t);
};

// Named clip states, played, stopped and cross-faded per layer, and the curve values they
// drive. Stepped once per frame by its owner; single-threaded.
//
// Blending of one curve target: layers are taken from the highest down. A layer whose states
// (playing, weight > 0, with a curve for the target) have a total weight W takes min(W, 1) of
// the share still open (the whole share at first) and gives it the weight-averaged value of
// its states; lower layers get what is left. If the layers leave part of the share open, the
// result is normalised over what was taken, so a lone state at weight 0.3 gives its own value.
// A target that no such state drives is left out of sample(), and its field keeps its value.
class ClipAnimation {
public:
    static constexpr float kDefaultFade = 0.3f;  // seconds

    // Adds a clip with a stopped state, or replaces the clip of that name and resets its state.
    // The curves' keys are sorted by time. The reference stays valid for the object's life.
    ClipState& add_clip(Clip clip);
    // The state of a clip, or nullptr for an unknown name. Valid for the object's life.
    ClipState* state(std::string_view name);
    const ClipState* state(std::string_view name) const;
    std::size_t clip_count() const { return entries_.size(); }

    // The wrap mode given to every state now present; clips added later keep their own.
    void set_wrap_mode(WrapMode mode);
    WrapMode wrap_mode() const { return wrap_mode_; }

    // Plays a state at weight 1 and stops the others of its layer. A state already playing goes
    // on from its time (no rewind). False (and no change) for an unknown name.
    bool play(std::string_view name);
    // Fades a state's weight to 1 over `fade_length` seconds (<= 0: at once) and the other
    // playing states of its layer to 0, stopping each when it gets there. A stopped state starts
    // at weight 0 from its current time. False (and no change) for an unknown name.
    bool cross_fade(std::string_view name, float fade_length = kDefaultFade);

    // Stopping disables a state, rewinds it and sets its weight to 0.
    void stop();
    bool stop(std::string_view name);
    // Time back to 0; playing states keep playing.
    void rewind();
    bool rewind(std::string_view name);

    bool is_playing(std::string_view name) const;
    bool is_playing() const;

    // Advances playing states by dt × speed and fades by dt; dt in seconds, >= 0 (0 changes
    // nothing). A Once state that reaches its end in a step still gives its end value (at its
    // last weight) to the sample() that follows, so driven fields land on the clip's last key.
    void step(float dt);

    // (target, blended value) for every driven target, ordered by target.
    // The names view the clips' curves: valid until the clips change.
    std::vector<std::pair<std::string_view, float>> sample() const;

private:
    struct Contribution {
        std::string_view target;
        int layer;
        float weight;
        float value;
    };
    struct Fade {
        bool active = false;
        float target = 0.0f;
        float rate = 0.0f;  // weight per second
    };
    struct Entry {
        Clip clip;
        ClipState state;
        Fade fade;
        bool just_ended = false;
        float end_time = 0.0f;
        float end_weight = 0.0f;
    };

    Entry* find(std::string_view name);
    const Entry* find(std::string_view name) const;
    static void halt(Entry& entry);
    static void advance_time(Entry& entry, float dt);
    static void advance_fade(Entry& entry, float dt);

    std::deque<Entry> entries_;  // a deque keeps state references stable as clips are added
    mutable std::vector<Contribution> scratch_;  // sample()'s working list, kept between calls
    WrapMode wrap_mode_ = WrapMode::Once;
};

}  // namespace kw::engine
