#pragma once

#include <cstddef>
#include <memory>
#include <string>
#include <vector>

#include "platform/sdk/ad_event.hpp"
#include "platform/sdk/ad_network.hpp"

namespace kw::sdk {

class PrimaryAds;

// A load request; the game asks for every default (no targeting, keywords or test devices).
struct AdRequest {};

class AdRequestBuilder {
public:
    AdRequest build() const { return AdRequest{}; }
};

enum class AdSize {
    banner,        // standard 320 x 50
    smart_banner,  // the full screen width
};
enum class AdPosition { top, bottom };

struct AdEventArgs {};
struct AdFailedToLoadEventArgs {
    std::string message;
};
// What a rewarded view earned, as the ad unit is set up on the network.
struct Reward {
    std::string type;
    double amount = 0.0;
};

// What every ad object of the primary network shares: its network, the loaded state and the
// load in flight.
class PrimaryAd {
public:
    virtual ~PrimaryAd() = default;
    PrimaryAd(const PrimaryAd&) = delete;
    PrimaryAd& operator=(const PrimaryAd&) = delete;

    bool is_loaded() const { return loaded_; }

protected:
    explicit PrimaryAd(PrimaryAds& sdk) : sdk_(&sdk) {}
    // Starts a load that replaces one in flight. For the latest load only, the answer sets the
    // loaded state and then calls `answered` with the network's message (empty: loaded). Nothing
    // runs once `alive` (this object's owner) is gone.
    void start_load(std::weak_ptr<const void> alive,
                    std::function<void(const std::string& message)> answered);

    // Null once the network is gone: every operation is then a no-op.
    PrimaryAds* sdk_;
    bool loaded_ = false;

private:
    friend class PrimaryAds;
    std::uint64_t load_serial_ = 0;
};

// A banner strip. A hidden view stays loaded and can be shown again.
class BannerView : public PrimaryAd, public std::enable_shared_from_this<BannerView> {
public:
    BannerView(PrimaryAds& sdk, std::string ad_unit_id, AdSize size, AdPosition position)
        : PrimaryAd(sdk), ad_unit_id_(std::move(ad_unit_id)), size_(size), position_(position) {}

    // Loads (again); the view shows once loaded while it is not hidden.
    void load(const AdRequest& request);
    void show() { visible_ = true; }
    void hide() { visible_ = false; }

    bool visible() const { return visible_; }
    // On screen: loaded and not hidden.
    bool on_screen() const { return loaded_ && visible_; }
    const std::string& ad_unit_id() const { return ad_unit_id_; }
    AdSize size() const { return size_; }
    AdPosition position() const { return position_; }

private:
    std::string ad_unit_id_;
    AdSize size_;
    AdPosition position_;
    bool visible_ = true;
};

// A full-screen interstitial for one ad unit.
class InterstitialAd : public PrimaryAd, public std::enable_shared_from_this<InterstitialAd> {
public:
    InterstitialAd(PrimaryAds& sdk, std::string ad_unit_id)
        : PrimaryAd(sdk), ad_unit_id_(std::move(ad_unit_id)) {}

    void load(const AdRequest& request);
    // Shows a loaded interstitial and takes it off the loaded state; otherwise does nothing.
    void show();
    const std::string& ad_unit_id() const { return ad_unit_id_; }

    AdEvent<InterstitialAd, AdEventArgs> on_loaded;
    AdEvent<InterstitialAd, AdEventArgs> on_closed;

private:
    std::string ad_unit_id_;
};

// The network's one shared rewarded-video object.
class RewardBasedVideoAd : public PrimaryAd,
                           public std::enable_shared_from_this<RewardBasedVideoAd> {
public:
    explicit RewardBasedVideoAd(PrimaryAds& sdk) : PrimaryAd(sdk) {}

    // Loads a video of `ad_unit_id`, replacing a load still in flight.
    void load(const AdRequest& request, std::string ad_unit_id);
    // Shows a loaded video and takes it off the loaded state; otherwise does nothing. A video
    // watched to its end raises on_rewarded before on_closed; a skipped one only on_closed.
    void show();
    // Load requests since the start (tests).
    std::size_t load_requests() const { return load_requests_; }
    const std::string& ad_unit_id() const { return ad_unit_id_; }

    AdEvent<RewardBasedVideoAd, AdEventArgs> on_loaded;
    AdEvent<RewardBasedVideoAd, AdFailedToLoadEventArgs> on_failed_to_load;
    AdEvent<RewardBasedVideoAd, AdEventArgs> on_opening;
    AdEvent<RewardBasedVideoAd, AdEventArgs> on_started;
    AdEvent<RewardBasedVideoAd, Reward> on_rewarded;
    AdEvent<RewardBasedVideoAd, AdEventArgs> on_closed;

private:
    std::string ad_unit_id_;
    std::size_t load_requests_ = 0;
};

// Local stand-in for the primary ad network: banners, an interstitial and the shared rewarded
// video. Loads answer after the load delay as the script says ("No fill" for no-fill,
// "Internal error" for fail); every event reaches the game at the end of a frame.
class PrimaryAds : public AdNetwork {
public:
    struct Options {
        AdBehaviour behaviour = AdBehaviour::fill;
        AdTiming timing;
        Reward reward{"Coins", 1.0};
    };

    PrimaryAds(engine::Engine& engine, Options options);
    explicit PrimaryAds(engine::Engine& engine) : PrimaryAds(engine, Options{}) {}
    ~PrimaryAds() override;
    PrimaryAds(const PrimaryAds&) = delete;
    PrimaryAds& operator=(const PrimaryAds&) = delete;

    void initialize(std::string app_id);
    const std::string& app_id() const { return app_id_; }

    std::shared_ptr<BannerView> create_banner(std::string ad_unit_id, AdSize size,
                                              AdPosition position);
    std::shared_ptr<InterstitialAd> create_interstitial(std::string ad_unit_id);
    // The same object on every call.
    std::shared_ptr<RewardBasedVideoAd> rewarded_video() { return rewarded_; }

    // Every live banner view, in creation order (the window draws those on screen).
    std::vector<std::shared_ptr<BannerView>> banners() const;
    const Reward& reward() const { return reward_; }

private:
    friend class PrimaryAd;
    friend class InterstitialAd;
    friend class RewardBasedVideoAd;
    // Queues the answer to a load; `done(message)` gets an empty message on success.
    void answer_load(std::function<void(const std::string& message)> done);
    void keep(const std::shared_ptr<PrimaryAd>& ad);

    Reward reward_;
    std::string app_id_;
    std::shared_ptr<RewardBasedVideoAd> rewarded_;
    std::vector<std::weak_ptr<BannerView>> banners_;
    // Every ad object handed out, to detach when the network goes.
    std::vector<std::weak_ptr<PrimaryAd>> ads_;
};

// The primary ad network of the engine. Throws std::logic_error when the program set up none.
PrimaryAds& primary_ads(engine::Engine& engine);

}  // namespace kw::sdk
