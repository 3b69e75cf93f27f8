#pragma once

#include <optional>
#include <string_view>

namespace kw::sdk {

// How a local ad network answers; tests and the headless runner script it.
enum class AdBehaviour {
    fill,          // loads succeed; videos play to the end
    no_fill,       // loads fail with "No fill"; nothing is ever ready
    fail,          // primary: loads fail with an error; second: shows fail
    skip,          // loads succeed; the viewer skips every video
    never_answer,  // loads and initialisation never complete
};

// Timings of a local ad network, in real (unscaled) seconds.
struct AdTiming {
    // From a load request (or initialisation) to its answer.
    double load_delay = 1.0;
    // Length of an interstitial; its close control appears at the end.
    double interstitial_length = 3.0;
    // Length of a rewarded or second-network video.
    double video_length = 5.0;
    // When a skipping viewer skips a video.
    double skip_after = 1.0;
    // The ad closes by itself once played (headless); otherwise the viewer closes it.
    bool auto_close = true;
};

// The scripts of the two networks of a run.
struct AdScripts {
    AdBehaviour primary = AdBehaviour::fill;
    AdBehaviour second = AdBehaviour::fill;
};

// The name an option and a log line use for `behaviour`: "fill", "no-fill", ...
std::string_view behaviour_name(AdBehaviour behaviour);
// The behaviour of a name from behaviour_name, or nullopt.
std::optional<AdBehaviour> parse_ad_behaviour(std::string_view name);

}  // namespace kw::sdk
