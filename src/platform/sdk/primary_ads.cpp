/*
 * Simulates an ad network whose ads load after a delay and report through events on shared
 * objects. A load goes through start_load to answer_load, which picks the result from the scripted
 * behaviour and posts it; the callback then updates loaded_ and raises the ad's event, if it has
 * one. Showing needs a loaded ad and gives the base network callbacks that raise the later events.
 * The network tracks its ads by weak pointers and clears their sdk_ when destroyed, so a survivor
 * no longer reaches it.
 */
#include "platform/sdk/primary_ads.hpp"

#include <stdexcept>

#include "platform/engine/core/log.hpp"

namespace kw::sdk {

void PrimaryAd::start_load(std::weak_ptr<const void> alive,
                           std::function<void(const std::string& message)> answered) {
    if (sdk_ == nullptr)
        return;
    // An answer counts only while its number is the latest: after two quick loads numbered 1 and
    // 2, the answer to 1 finds load_serial_ at 2 and is dropped.
    const std::uint64_t serial = ++load_serial_;
    sdk_->answer_load([this, alive = std::move(alive), serial,
                       answered = std::move(answered)](const std::string& message) {
        // The owner test must come first, since load_serial_ is read through this, which may be
        // gone by now.
        if (alive.expired() || serial != load_serial_)
            return;
        // Set before the callback, so a handler of the loaded event can already show the ad. A
        // failed load leaves the flag alone, so an ad loaded earlier stays showable.
        if (message.empty())
            loaded_ = true;
        answered(message);
    });
}

void BannerView::load(const AdRequest&) {
    start_load(weak_from_this(), [](const std::string&) {});
}

void InterstitialAd::load(const AdRequest&) {
    // The object must be owned by a shared_ptr; otherwise weak_from_this is empty, counts as
    // expired, and the answer is dropped.
    start_load(weak_from_this(), [this](const std::string& message) {
        if (!message.empty()) {
            engine::log("primary ads: interstitial " + ad_unit_id_ + " failed to load: " + message);
            return;
        }
        on_loaded.raise(*this, {});
    });
}

void InterstitialAd::show() {
    if (sdk_ == nullptr || !loaded_)
        return;
    // The callback holds a weak pointer so that a pending close does not keep a dropped ad alive;
    // the lock then holds the ad while its handlers run.
    const bool opened =
        sdk_->open_full_screen(FullScreenAd::Kind::interstitial, sdk_->timing().interstitial_length,
                               false, {nullptr, nullptr, [weak = weak_from_this()](bool) {
                                           if (auto self = weak.lock())
                                               self->on_closed.raise(*self, {});
                                       }});
    // A refused opening keeps the ad loaded, so show can be tried again.
    if (opened)
        loaded_ = false;
}

void RewardBasedVideoAd::load(const AdRequest&, std::string ad_unit_id) {
    ++load_requests_;
    // The identifier changes at once, not when the load answers, so it can name a unit whose video
    // is not loaded yet.
    ad_unit_id_ = std::move(ad_unit_id);
    start_load(weak_from_this(), [this](const std::string& message) {
        if (message.empty())
            on_loaded.raise(*this, {});
        else
            on_failed_to_load.raise(*this, {message});
    });
}

void RewardBasedVideoAd::show() {
    if (sdk_ == nullptr || !loaded_)
        return;
    // The reward is copied into its callback here, so delivering it does not read the network
    // again.
    const bool opened = sdk_->open_full_screen(FullScreenAd::Kind::rewarded_video,
                                               sdk_->timing().video_length, true,
                                               {[weak = weak_from_this()] {
                                                    if (auto self = weak.lock()) {
                                                        self->on_opening.raise(*self, {});
                                                        self->on_started.raise(*self, {});
                                                    }
                                                },
                                                [weak = weak_from_this(), reward = sdk_->reward()] {
                                                    if (auto self = weak.lock())
                                                        self->on_rewarded.raise(*self, reward);
                                                },
                                                [weak = weak_from_this()](bool) {
                                                    if (auto self = weak.lock())
                                                        self->on_closed.raise(*self, {});
                                                }});
    if (opened)
        loaded_ = false;
}

PrimaryAds::PrimaryAds(engine::Engine& engine, Options options)
    : AdNetwork(engine, options.behaviour, options.timing),
      reward_(std::move(options.reward)),
      rewarded_(std::make_shared<RewardBasedVideoAd>(*this)) {
    // The shared video does not pass through keep, so it is registered here for the destructor to
    // detach.
    ads_.push_back(rewarded_);
}

PrimaryAds::~PrimaryAds() {
    // Objects the game still holds turn into no-ops.
    for (const auto& weak : ads_) {
        if (auto ad = weak.lock())
            ad->sdk_ = nullptr;
    }
}

void PrimaryAds::initialize(std::string app_id) {
    app_id_ = std::move(app_id);
}

std::shared_ptr<BannerView> PrimaryAds::create_banner(std::string ad_unit_id, AdSize size,
                                                      AdPosition position) {
    auto view = std::make_shared<BannerView>(*this, std::move(ad_unit_id), size, position);
    // Dropping expired entries on each creation stops the list from growing with banners the game
    // has let go.
    std::erase_if(banners_, [](const auto& weak) { return weak.expired(); });
    banners_.push_back(view);
    keep(view);
    return view;
}

std::shared_ptr<InterstitialAd> PrimaryAds::create_interstitial(std::string ad_unit_id) {
    auto ad = std::make_shared<InterstitialAd>(*this, std::move(ad_unit_id));
    keep(ad);
    return ad;
}

void PrimaryAds::keep(const std::shared_ptr<PrimaryAd>& ad) {
    std::erase_if(ads_, [](const auto& weak) { return weak.expired(); });
    ads_.push_back(ad);
}

std::vector<std::shared_ptr<BannerView>> PrimaryAds::banners() const {
    std::vector<std::shared_ptr<BannerView>> out;
    for (const auto& weak : banners_) {
        // The returned pointers own the views, so these stay alive while the caller holds the
        // list.
        if (auto view = weak.lock())
            out.push_back(std::move(view));
    }
    return out;
}

void PrimaryAds::answer_load(std::function<void(const std::string& message)> done) {
    std::string message;
    switch (behaviour()) {
        case AdBehaviour::never_answer:
            // The callback is dropped unanswered, so loaded_ keeps its value and no load event
            // follows.
            return;
        case AdBehaviour::no_fill:
            message = "No fill";
            break;
        case AdBehaviour::fail:
            message = "Internal error";
            break;
        // For a load, skip succeeds just like fill: the message stays empty.
        case AdBehaviour::fill:
        case AdBehaviour::skip:
            break;
    }
    post(timing().load_delay, [done = std::move(done), message] { done(message); });
}

PrimaryAds& primary_ads(engine::Engine& engine) {
    PrimaryAds* sdk = engine.system<PrimaryAds>();
    if (sdk == nullptr)
        throw std::logic_error("no primary ad network: the program must add a PrimaryAds system");
    return *sdk;
}

}  // namespace kw::sdk
