#pragma once

#include <cstdint>
#include <functional>
#include <optional>
#include <vector>

#include "platform/engine/core/engine.hpp"
#include "platform/engine/core/system.hpp"
#include "platform/sdk/ad_script.hpp"

namespace kw::sdk {

// A full-screen ad on show, as the viewer sees it; the window draws it as an overlay.
struct FullScreenAd {
    // A video is one shown with nothing to earn; a rewarded video reports whether it was
    // watched to the end.
    enum class Kind { interstitial, rewarded_video, video };
    Kind kind = Kind::interstitial;
    // Unscaled time when it opened, and how long it plays, in seconds.
    double started = 0.0;
    double length = 0.0;
    // Offers "skip" while it plays (rewarded videos).
    bool skippable = false;
    // It has played to its end: the close control is there.
    bool played = false;
};

// What the two local ad networks share: the script, an event queue delivered on the game thread
// at the end of a frame, and full-screen playback. Times are real (unscaled) seconds, so ads
// keep loading and playing while the game is paused.
class AdNetwork : public engine::System {
public:
    AdNetwork(engine::Engine& engine, AdBehaviour behaviour, AdTiming timing)
        : engine_(engine), behaviour_(behaviour), timing_(timing) {}

    // Apply to requests and shows made from now on.
    void set_behaviour(AdBehaviour behaviour) { behaviour_ = behaviour; }
    AdBehaviour behaviour() const { return behaviour_; }
    void set_timing(const AdTiming& timing) { timing_ = timing; }
    const AdTiming& timing() const { return timing_; }

    // The full-screen ad this network shows, if any.
    const std::optional<FullScreenAd>& showing() const { return showing_; }
    // Seconds of the showing ad's countdown still to run (0 when none or played).
    double seconds_left() const;
    // The viewer's close control: closes a played ad; ignored before it has played.
    void close_showing();
    // The viewer's "skip": ends a skippable ad that is still playing, unrewarded.
    void skip_showing();

    // Events queued and not yet delivered.
    std::size_t pending_events() const { return queue_.size(); }
    void end_of_frame() override;

protected:
    struct Playback {
        std::function<void()> opened;
        std::function<void()> played;
        // True when the ad played to its end before it closed.
        std::function<void(bool finished)> closed;
    };

    double now() const { return engine_.time().unscaled_time; }
    engine::Engine& engine() const { return engine_; }
    // Runs `deliver` at the end of the first frame at least `delay` seconds from now; an event
    // queued while events are being delivered waits for a later frame.
    void post(double delay, std::function<void()> deliver);
    // Shows a full-screen ad; false (and nothing else) while any network shows one.
    bool open_full_screen(FullScreenAd::Kind kind, double length, bool skippable,
                          Playback playback);

private:
    struct Queued {
        double due;
        std::uint64_t order;
        std::function<void()> deliver;
    };
    void played(std::uint64_t serial);
    void finish(bool finished);

    engine::Engine& engine_;
    AdBehaviour behaviour_;
    AdTiming timing_;
    std::vector<Queued> queue_;
    std::uint64_t next_order_ = 0;
    std::optional<FullScreenAd> showing_;
    Playback playback_;
    std::uint64_t show_serial_ = 0;
};

// Whether either ad network of the engine shows a full-screen ad.
bool full_screen_ad_showing(const engine::Engine& engine);

}  // namespace kw::sdk
