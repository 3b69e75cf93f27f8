#pragma once

#include <memory>
#include <string>
#include <vector>

#include "platform/engine/core/component.hpp"
#include "platform/sdk/ad_event.hpp"
#include "platform/sdk/primary_ads.hpp"
#include "platform/sdk/second_ads.hpp"

namespace kw::engine {
class Engine;
}

namespace kw::services {

// The game's one door to its two ad networks: banners and the interstitial, rewarded videos and
// the free-currency reward (500 cash or 1 gold, by the flags `cash` and `gold`). One per process:
// the first registers itself and survives scene loads; a later one destroys its own object. The
// networks are the engine's PrimaryAds and SecondAds systems.
class AdsManager : public engine::Component {
public:
    // The shared rewarded video, taken when a video is requested.
    std::shared_ptr<sdk::RewardBasedVideoAd> rewardBasedVideo;
    std::shared_ptr<sdk::InterstitialAd> interstitial;
    // Standard size at the top centre, standard size at the bottom centre, smart at the bottom.
    std::shared_ptr<sdk::BannerView> bannerView;
    std::shared_ptr<sdk::BannerView> bannerView1;
    std::shared_ptr<sdk::BannerView> bannerView2;
    // An interstitial was asked for while none was loaded: show it once it loads.
    bool showPrimaryInsterstitial = false;
    std::string bannerPlacement = "banner";
    // The primary video now showing came from the free-currency request and may pay.
    bool reward_primary = false;
    std::string rewardedVideoID;

    // The registered ad manager; when none is, the first one found among the loaded scenes is
    // registered. Null when the scenes hold none.
    static AdsManager* Instance(engine::Engine& engine);

    void intializePrimarysdk(const std::string& appid);

    // Creates the three banner views for `id`, each loaded and hidden.
    void initPrimaryBanner(const std::string& id);
    void showBannertopcentre();
    void hideBannertopcentre();
    void showBannerbottomcentre();
    void hideBannerbottomcentre();
    void showSmartBannerbottom();
    void hidesmartBannerbottom();
    void ShowBanner_Secondarybanner();
    void HideBanner_Secondarybanner();

    // Creates and loads the interstitial for `interstitialID`; each close loads the next.
    void initPrimaryInterstitial(const std::string& interstitialID);
    void requestInterstitial();
    // Shows a loaded interstitial, or shows one as soon as it loads.
    void ShowInterstitail();
    // Cancels a pending show; nothing on screen changes.
    void HidePrimaryInterstitial();
    void showSecondaryPrimary();
    void ShowSecondaryADS();

    // Loads a primary video for `rewardedID`, its handlers registered once.
    void RequestRewardBasedVideo(const std::string& rewardedID);
    sdk::AdRequest createAdRequest() const;
    // Shows a loaded primary video that pays nothing, or requests one.
    void ShowRewardBasedVideo();
    // The free-currency request: the second network's video when ready, else a loaded primary
    // video that pays, else a new request and nothing shown.
    void Secondary_PrimaryRewardedVideoAd();
    void ShowRewardedSecondaryADS();
    void showRewardedSecondary();
    void InitSecondaryadd(const std::string& id);

    void primaryClosed(sdk::InterstitialAd& sender, const sdk::AdEventArgs& args);
    void HandleInterstitialLoaded(sdk::InterstitialAd& sender, const sdk::AdEventArgs& args);
    void HandleRewardBasedVideoLoaded(sdk::RewardBasedVideoAd& sender,
                                      const sdk::AdEventArgs& args);
    void HandleRewardBasedVideoFailedToLoad(sdk::RewardBasedVideoAd& sender,
                                            const sdk::AdFailedToLoadEventArgs& args);
    void HandleRewardBasedVideoOpened(sdk::RewardBasedVideoAd& sender,
                                      const sdk::AdEventArgs& args);
    void HandleRewardBasedVideoStarted(sdk::RewardBasedVideoAd& sender,
                                       const sdk::AdEventArgs& args);
    void HandleRewardBasedVideoRewarded(sdk::RewardBasedVideoAd& sender, const sdk::Reward& args);
    void HandleRewardBasedVideoClosed(sdk::RewardBasedVideoAd& sender,
                                      const sdk::AdEventArgs& args);
    // The second network's answer to a rewarded show.
    void HandleShowResult(sdk::ShowResult result);

    // Registers the scene type "AdsManager": its fields and methods by their scene names.
    static void register_type(engine::TypeRegistry& types);

protected:
    void awake() override;

private:
    void pay_chosen_reward();

    std::vector<sdk::Subscription> interstitial_handlers_;
    std::vector<sdk::Subscription> rewarded_handlers_;
    // The video object the rewarded handlers are registered on.
    std::weak_ptr<sdk::RewardBasedVideoAd> rewarded_handlers_on_;
};

}  // namespace kw::services
