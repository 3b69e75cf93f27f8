/*
 * Simulates a video ad network as a cycle over ready_: a load adds a placement, a successful show
 * removes the default one, and closing the ad loads it again. Loads and failure reports go through
 * post(), so show() does not call the result callback itself when it fails.
 */
#include "platform/sdk/second_ads.hpp"

#include <stdexcept>

namespace kw::sdk {

std::string_view result_name(ShowResult result) {
    switch (result) {
        case ShowResult::Failed:
            return "Failed";
        case ShowResult::Skipped:
            return "Skipped";
        case ShowResult::Finished:
            return "Finished";
    }
    return "Failed";
}

void SecondAds::initialize(std::string game_id) {
    if (initialized_)
        return;
    // Set before the loads so that a repeated call returns early and queues no second pair.
    initialized_ = true;
    game_id_ = std::move(game_id);
    load(std::string(kDefaultPlacement));
    load(std::string(kBannerPlacement));
}

bool SecondAds::is_ready(std::string_view placement) const {
    return ready_.contains(placement);
}

void SecondAds::show(ShowOptions options) {
    auto report = [this](std::function<void(ShowResult)> callback, ShowResult result) {
        // An empty callback posts nothing.
        if (callback)
            post(0.0, [callback = std::move(callback), result] { callback(result); });
    };
    if (!is_ready() || behaviour() == AdBehaviour::fail) {
        report(std::move(options.resultCallback), ShowResult::Failed);
        return;
    }
    // A show that reports its result is the rewarded kind: the viewer is told so.
    const auto kind =
        options.resultCallback ? FullScreenAd::Kind::rewarded_video : FullScreenAd::Kind::video;
    // The callback is copied, not moved, because the failure path below still needs
    // options.resultCallback if the ad does not open.
    auto closed = [this, callback = options.resultCallback](bool finished) {
        load(std::string(kDefaultPlacement));
        if (callback)
            callback(finished ? ShowResult::Finished : ShowResult::Skipped);
    };
    if (!open_full_screen(kind, timing().video_length, true,
                          {nullptr, nullptr, std::move(closed)})) {
        report(std::move(options.resultCallback), ShowResult::Failed);
        return;
    }
    // Reached only once the ad is open, so a show refused because of another full-screen ad leaves
    // the video ready.
    ready_.erase(std::string(kDefaultPlacement));
}

void SecondAds::show_banner(std::string_view placement) {
    if (!is_ready(placement))
        return;
    // Visibility is set at once, while banner_loaded_ follows through post(), so the banner can be
    // visible before it counts as loaded.
    banner_visible_ = true;
    post(0.0, [this] { banner_loaded_ = true; });
}

void SecondAds::load(std::string placement) {
    // Nothing is posted under these behaviours, so a placement that is not ready stays that way
    // and show() reports Failed.
    if (behaviour() == AdBehaviour::no_fill || behaviour() == AdBehaviour::never_answer)
        return;
    post(timing().load_delay,
         [this, placement = std::move(placement)] { ready_.insert(placement); });
}

SecondAds& second_ads(engine::Engine& engine) {
    SecondAds* sdk = engine.system<SecondAds>();
    if (sdk == nullptr)
        throw std::logic_error("no second ad network: the program must add a SecondAds system");
    return *sdk;
}

}  // namespace kw::sdk
