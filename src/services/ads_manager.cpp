/*
 * Holds the one ad manager that lives across scenes and routes requests to two ad networks. Ads of
 * the primary network are loaded ahead and reloaded after closing, with their events leading back
 * into the handlers here; the second network is asked for readiness at the moment of showing.
 * Rewarded videos pay according to the cash and gold choice in the shared flags, which must be set
 * before the reward arrives. The init and request operations have to run before the matching
 * primary ad can appear.
 */
#include "services/ads_manager.hpp"

#include <sstream>

#include "platform/engine/core/engine.hpp"
#include "platform/engine/core/game_object.hpp"
#include "platform/engine/core/log.hpp"
#include "platform/engine/core/reflection.hpp"
#include "platform/engine/store/store_system.hpp"
#include "state/flags.hpp"
#include "state/keys.hpp"
#include "state/store_ops.hpp"

namespace kw::services {
namespace {

// Payouts are these fixed amounts; the amount reported by the ad network is only logged.
constexpr std::int64_t kCashReward = 500;
constexpr std::int64_t kGoldReward = 1;

// The shared reference has a more general type, so the cast yields null both when it is empty and
// when it holds something other than an AdsManager.
AdsManager* registered() {
    return dynamic_cast<AdsManager*>(state::flags._instance.get());
}

void register_instance(AdsManager& manager) {
    state::flags._instance = &manager;
    // The survival mark goes on the topmost ancestor: for a manager two levels down, the loop
    // climbs two parents and marks that object.
    engine::Transform* root = &manager.transform();
    while (root->parent() != nullptr)
        root = root->parent();
    root->game_object().set_survives_scene_load(true);
}

}  // namespace

// Usable before the manager's own awake has run, as adInitialize::awake may come first. The
// manager found is registered here, and its awake then sees itself as current and changes nothing.
// The result is null when no manager exists, so callers must test it.
AdsManager* AdsManager::Instance(engine::Engine& engine) {
    if (registered() == nullptr) {
        if (auto* found = engine.find_object_of_type<AdsManager>())
            register_instance(*found);
    }
    return registered();
}

// The first manager wins. One that arrives later, for instance with a reloaded scene, destroys its
// whole game object, not just this component.
void AdsManager::awake() {
    AdsManager* current = registered();
    if (current == nullptr)
        register_instance(*this);
    else if (current != this)
        engine().destroy(game_object());
}

void AdsManager::intializePrimarysdk(const std::string& appid) {
    sdk::primary_ads(engine()).initialize(appid);
}

// Creates three views under the same identifier. Each is loaded and hidden right away, so the show
// methods only have to reveal it. A repeated call replaces the views held here.
void AdsManager::initPrimaryBanner(const std::string& id) {
    sdk::PrimaryAds& ads = sdk::primary_ads(engine());
    auto make = [&](sdk::AdSize size, sdk::AdPosition position) {
        auto view = ads.create_banner(id, size, position);
        view->load(createAdRequest());
        view->hide();
        return view;
    };
    bannerView = make(sdk::AdSize::banner, sdk::AdPosition::top);
    bannerView1 = make(sdk::AdSize::banner, sdk::AdPosition::bottom);
    bannerView2 = make(sdk::AdSize::smart_banner, sdk::AdPosition::bottom);
}

// Does nothing until initPrimaryBanner has created the view; the other banner methods of this
// network follow the same rule.
void AdsManager::showBannertopcentre() {
    if (bannerView)
        bannerView->show();
}

void AdsManager::hideBannertopcentre() {
    if (bannerView)
        bannerView->hide();
}

void AdsManager::showBannerbottomcentre() {
    if (bannerView1)
        bannerView1->show();
}

void AdsManager::hideBannerbottomcentre() {
    if (bannerView1)
        bannerView1->hide();
}

void AdsManager::showSmartBannerbottom() {
    if (bannerView2)
        bannerView2->show();
}

void AdsManager::hidesmartBannerbottom() {
    if (bannerView2)
        bannerView2->hide();
}

void AdsManager::ShowBanner_Secondarybanner() {
    sdk::SecondAds& second = sdk::second_ads(engine());
    if (second.is_ready(sdk::SecondAds::kBannerPlacement))
        second.show_banner(bannerPlacement);
}

void AdsManager::HideBanner_Secondarybanner() {
    sdk::SecondAds& second = sdk::second_ads(engine());
    // Hiding is attempted only when the placement is ready and a banner has actually been loaded.
    if (second.is_ready(sdk::SecondAds::kBannerPlacement) && second.banner_loaded())
        second.hide_banner();
}

void AdsManager::initPrimaryInterstitial(const std::string& interstitialID) {
    interstitial = sdk::primary_ads(engine()).create_interstitial(interstitialID);
    interstitial->load(createAdRequest());
    // Subscriptions to a previous interstitial are dropped, so the list holds just those of the
    // object created above.
    interstitial_handlers_.clear();
    interstitial_handlers_.push_back(interstitial->on_closed.subscribe(
        [this](sdk::InterstitialAd& s, const sdk::AdEventArgs& a) { primaryClosed(s, a); }));
    interstitial_handlers_.push_back(interstitial->on_loaded.subscribe(
        [this](sdk::InterstitialAd& s, const sdk::AdEventArgs& a) {
            HandleInterstitialLoaded(s, a);
        }));
}

void AdsManager::requestInterstitial() {
    if (interstitial)
        interstitial->load(createAdRequest());
}

// Shows a loaded ad at once; otherwise leaves a request in showPrimaryInsterstitial for
// HandleInterstitialLoaded to fulfil. The flag is set even when no interstitial has been created,
// so one initialised later appears as soon as it loads.
void AdsManager::ShowInterstitail() {
    if (interstitial && interstitial->is_loaded()) {
        interstitial->show();
        return;
    }
    showPrimaryInsterstitial = true;
    requestInterstitial();
}

// Only cancels the pending show. The load goes on, and its ad waits for the next ShowInterstitail.
void AdsManager::HidePrimaryInterstitial() {
    showPrimaryInsterstitial = false;
}

// Prefers the second network and falls back to the primary one, where the ad may appear later,
// once loaded. ShowSecondaryADS has no such fallback.
void AdsManager::showSecondaryPrimary() {
    sdk::SecondAds& second = sdk::second_ads(engine());
    if (second.is_ready())
        second.show();
    else
        ShowInterstitail();
}

void AdsManager::ShowSecondaryADS() {
    sdk::SecondAds& second = sdk::second_ads(engine());
    if (second.is_ready())
        second.show();
}

void AdsManager::primaryClosed(sdk::InterstitialAd&, const sdk::AdEventArgs&) {
    engine::log("interstitial closed.");
    // A new ad is fetched as soon as the old one closes, so the next request can usually be met
    // without waiting.
    requestInterstitial();
}

void AdsManager::HandleInterstitialLoaded(sdk::InterstitialAd&, const sdk::AdEventArgs&) {
    // Loads started by initialisation or after a close end here with the ad kept ready, not shown.
    if (!showPrimaryInsterstitial)
        return;
    // Cleared before showing, so that the reload after this ad closes does not bring up another
    // one unasked.
    showPrimaryInsterstitial = false;
    interstitial->show();
}

void AdsManager::RequestRewardBasedVideo(const std::string& rewardedID) {
    // The identifier is kept for later reloads. Those pass rewardedVideoID itself, which makes
    // this a self-assignment that leaves the string unchanged.
    rewardedVideoID = rewardedID;
    rewardBasedVideo = sdk::primary_ads(engine()).rewarded_video();
    // The video object is shared and requested again after every close: register once.
    if (rewarded_handlers_on_.lock() != rewardBasedVideo) {
        sdk::RewardBasedVideoAd& video = *rewardBasedVideo;
        // Reached for the first video object and whenever the network hands out a different one;
        // the old subscriptions go first, so no event is handled twice.
        rewarded_handlers_.clear();
        rewarded_handlers_.push_back(video.on_loaded.subscribe(
            [this](auto& s, const auto& a) { HandleRewardBasedVideoLoaded(s, a); }));
        rewarded_handlers_.push_back(video.on_failed_to_load.subscribe(
            [this](auto& s, const auto& a) { HandleRewardBasedVideoFailedToLoad(s, a); }));
        rewarded_handlers_.push_back(video.on_opening.subscribe(
            [this](auto& s, const auto& a) { HandleRewardBasedVideoOpened(s, a); }));
        rewarded_handlers_.push_back(video.on_started.subscribe(
            [this](auto& s, const auto& a) { HandleRewardBasedVideoStarted(s, a); }));
        rewarded_handlers_.push_back(video.on_rewarded.subscribe(
            [this](auto& s, const auto& a) { HandleRewardBasedVideoRewarded(s, a); }));
        rewarded_handlers_.push_back(video.on_closed.subscribe(
            [this](auto& s, const auto& a) { HandleRewardBasedVideoClosed(s, a); }));
        // Remembers which object the handlers belong to through a weak reference, which does not
        // keep it alive. An expired one locks to null and leads to a new registration.
        rewarded_handlers_on_ = rewardBasedVideo;
    }
    // Loading comes after the registration so that its events find their handlers, and it happens
    // on every call, registered anew or not.
    rewardBasedVideo->load(createAdRequest(), rewardedID);
}

sdk::AdRequest AdsManager::createAdRequest() const {
    return sdk::AdRequestBuilder().build();
}

// Unlike the interstitial, a video that is not ready is only requested and does not start by
// itself later. This path leaves reward_primary untouched.
void AdsManager::ShowRewardBasedVideo() {
    if (rewardBasedVideo && rewardBasedVideo->is_loaded()) {
        rewardBasedVideo->show();
        return;
    }
    RequestRewardBasedVideo(rewardedVideoID);
    engine::log("Reward based video ad is not ready yet.");
}

// Tries the second network first, whose payout goes through HandleShowResult. The primary video
// pays through HandleRewardBasedVideoRewarded, which needs reward_primary set here.
void AdsManager::Secondary_PrimaryRewardedVideoAd() {
    if (sdk::second_ads(engine()).is_ready()) {
        ShowRewardedSecondaryADS();
        return;
    }
    if (rewardBasedVideo && rewardBasedVideo->is_loaded()) {
        // Showing uses up the loaded video, so is_loaded turning false is taken as proof that it
        // started; if it is still true, reward_primary becomes false.
        rewardBasedVideo->show();
        // Only a video that really went on screen may pay.
        reward_primary = !rewardBasedVideo->is_loaded();
        return;
    }
    RequestRewardBasedVideo(rewardedVideoID);
    engine::log("Reward based video ad is not ready yet.");
}

void AdsManager::ShowRewardedSecondaryADS() {
    sdk::SecondAds& second = sdk::second_ads(engine());
    // Readiness is tested again because scene controls can call this method directly.
    if (!second.is_ready())
        return;
    // The network may answer after this manager is gone; then the answer pays nobody.
    engine::Ref<AdsManager> self(this);
    second.show(sdk::ShowOptions{[self](sdk::ShowResult result) {
        if (AdsManager* manager = self.get())
            manager->HandleShowResult(result);
    }});
}

void AdsManager::showRewardedSecondary() {
    if (sdk::second_ads(engine()).is_ready())
        ShowRewardedSecondaryADS();
}

// The network is initialised once; a later call with another identifier has no effect.
void AdsManager::InitSecondaryadd(const std::string& id) {
    sdk::SecondAds& second = sdk::second_ads(engine());
    if (!second.is_initialized())
        second.initialize(id);
}

void AdsManager::HandleRewardBasedVideoLoaded(sdk::RewardBasedVideoAd&, const sdk::AdEventArgs&) {
    engine::log("HandleRewardBasedVideoLoaded event received.");
}

void AdsManager::HandleRewardBasedVideoFailedToLoad(sdk::RewardBasedVideoAd&,
                                                    const sdk::AdFailedToLoadEventArgs& args) {
    engine::log("HandleRewardBasedVideoFailedToLoad event received with message: " + args.message);
}

void AdsManager::HandleRewardBasedVideoOpened(sdk::RewardBasedVideoAd&, const sdk::AdEventArgs&) {
    engine::log("HandleRewardBasedVideoOpened event received");
}

void AdsManager::HandleRewardBasedVideoStarted(sdk::RewardBasedVideoAd&, const sdk::AdEventArgs&) {
    engine::log("HandleRewardBasedVideoStarted event received");
}

void AdsManager::HandleRewardBasedVideoRewarded(sdk::RewardBasedVideoAd&, const sdk::Reward& args) {
    std::ostringstream line;
    line << "HandleRewardBasedVideoRewarded event received for " << args.amount << ' ' << args.type;
    engine::log(line.str());
    if (!reward_primary)
        return;
    // Cleared before paying, so a second reward event for the same video pays nothing.
    reward_primary = false;
    engine::ProgressStore& store = engine::progress_store(engine());
    // The balance is written before the choice is cleared, so a failed write keeps it.
    if (state::flags.cash) {
        // Cash takes precedence here: with both choices set, 500 is added to the score total, both
        // flags are cleared and the gold branch below is skipped.
        state::add_int(store, state::keys::kTotalScore, kCashReward);
        state::flags.cash = false;
        state::flags.gold = false;
    }
    if (state::flags.gold) {
        state::add_int(store, state::keys::kTotalGold, kGoldReward);
        state::flags.cash = false;
        state::flags.gold = false;
    }
}

void AdsManager::HandleRewardBasedVideoClosed(sdk::RewardBasedVideoAd&, const sdk::AdEventArgs&) {
    engine::log("HandleRewardBasedVideoClosed event received");
    // A shown video cannot be replayed, so the next one is requested under the stored identifier.
    RequestRewardBasedVideo(rewardedVideoID);
}

void AdsManager::HandleShowResult(sdk::ShowResult result) {
    const std::string name(sdk::result_name(result));
    engine::log(name);
    // Any result other than Finished leaves the cash and gold choice set, so a later completed
    // video can still pay it.
    if (result != sdk::ShowResult::Finished) {
        engine::log("No award given. Result was :: " + name);
        return;
    }
    pay_chosen_reward();
}

// The two choices are independent here: with both set, 500 goes to the score total and 1 to the
// gold total. Each flag is cleared only after its balance is written, and with neither set nothing
// changes.
void AdsManager::pay_chosen_reward() {
    engine::ProgressStore& store = engine::progress_store(engine());
    if (state::flags.cash) {
        state::add_int(store, state::keys::kTotalScore, kCashReward);
        state::flags.cash = false;
    }
    if (state::flags.gold) {
        state::add_int(store, state::keys::kTotalGold, kGoldReward);
        state::flags.gold = false;
    }
}

void AdsManager::register_type(engine::TypeRegistry& types) {
    types.add<AdsManager>("AdsManager")
        .field("showPrimaryInsterstitial", &AdsManager::showPrimaryInsterstitial)
        .field("bannerPlacement", &AdsManager::bannerPlacement)
        .field("reward_primary", &AdsManager::reward_primary)
        .field("rewardedVideoID", &AdsManager::rewardedVideoID)
        .method("intializePrimarysdk", &AdsManager::intializePrimarysdk)
        .method("initPrimaryBanner", &AdsManager::initPrimaryBanner)
        .method("showBannertopcentre", &AdsManager::showBannertopcentre)
        .method("hideBannertopcentre", &AdsManager::hideBannertopcentre)
        .method("showBannerbottomcentre", &AdsManager::showBannerbottomcentre)
        .method("hideBannerbottomcentre", &AdsManager::hideBannerbottomcentre)
        .method("showSmartBannerbottom", &AdsManager::showSmartBannerbottom)
        .method("hidesmartBannerbottom", &AdsManager::hidesmartBannerbottom)
        .method("ShowBanner_Secondarybanner", &AdsManager::ShowBanner_Secondarybanner)
        .method("HideBanner_Secondarybanner", &AdsManager::HideBanner_Secondarybanner)
        .method("initPrimaryInterstitial", &AdsManager::initPrimaryInterstitial)
        .method("requestInterstitial", &AdsManager::requestInterstitial)
        .method("ShowInterstitail", &AdsManager::ShowInterstitail)
        .method("HidePrimaryInterstitial", &AdsManager::HidePrimaryInterstitial)
        .method("showSecondaryPrimary", &AdsManager::showSecondaryPrimary)
        .method("ShowSecondaryADS", &AdsManager::ShowSecondaryADS)
        .method("RequestRewardBasedVideo", &AdsManager::RequestRewardBasedVideo)
        .method("ShowRewardBasedVideo", &AdsManager::ShowRewardBasedVideo)
        .method("Secondary_PrimaryRewardedVideoAd", &AdsManager::Secondary_PrimaryRewardedVideoAd)
        .method("ShowRewardedSecondaryADS", &AdsManager::ShowRewardedSecondaryADS)
        .method("showRewardedSecondary", &AdsManager::showRewardedSecondary)
        .method("InitSecondaryadd", &AdsManager::InitSecondaryadd);
}

}  // namespace kw::services
