#pragma once

#include <functional>
#include <set>
#include <string>
#include <string_view>

#include "platform/sdk/ad_network.hpp"

namespace kw::sdk {

// How a second-network video ended for the viewer.
enum class ShowResult { Failed, Skipped, Finished };

// "Failed", "Skipped" or "Finished".
std::string_view result_name(ShowResult result);

struct ShowOptions {
    // Called at a frame end once the ad has ended; may be empty.
    std::function<void(ShowResult)> resultCallback;
};

// Local stand-in for the second ad network: video ads by placement with a result callback, and a
// banner placement. Initialisation makes each placement ready after the load delay (never under
// no-fill or never-answer); a shown video takes its placement off ready until the next one has
// loaded after it closed. Under fail, videos are ready but every show fails.
class SecondAds : public AdNetwork {
public:
    static constexpr std::string_view kDefaultPlacement = "video";
    static constexpr std::string_view kBannerPlacement = "banner";

    struct Options {
        AdBehaviour behaviour = AdBehaviour::fill;
        AdTiming timing;
    };

    SecondAds(engine::Engine& engine, Options options)
        : AdNetwork(engine, options.behaviour, options.timing) {}
    explicit SecondAds(engine::Engine& engine) : SecondAds(engine, Options{}) {}

    bool is_initialized() const { return initialized_; }
    // A second call changes nothing.
    void initialize(std::string game_id);
    const std::string& game_id() const { return game_id_; }

    bool is_ready() const { return is_ready(kDefaultPlacement); }
    bool is_ready(std::string_view placement) const;

    // Shows a video of the default placement. When nothing is ready, another full-screen ad is
    // up or the script fails it, the result is Failed.
    void show() { show(ShowOptions{}); }
    void show(ShowOptions options);

    // Shows the banner of a ready placement; it counts as loaded from the next frame end.
    void show_banner(std::string_view placement);
    bool banner_loaded() const { return banner_loaded_; }
    bool banner_visible() const { return banner_visible_; }
    // Hides the banner; it stays loaded.
    void hide_banner() { banner_visible_ = false; }

private:
    void load(std::string placement);

    bool initialized_ = false;
    std::string game_id_;
    std::set<std::string, std::less<>> ready_;
    bool banner_loaded_ = false;
    bool banner_visible_ = false;
};

// The second ad network of the engine. Throws std::logic_error when the program set up none.
SecondAds& second_ads(engine::Engine& engine);

}  // namespace kw::sdk
