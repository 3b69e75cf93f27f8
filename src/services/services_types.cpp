/*
 * Enters three component types into the global TypeRegistry, tying a text name to each class and
 * to a chosen set of its members, so that scene data can refer to them by name. add opens a type,
 * and the calls chained after it attach fields and methods to that type. No component is created
 * and no service is started here; only descriptions are stored.
 */
#include "services/services_types.hpp"

#include "platform/engine/core/reflection.hpp"
#include "services/ad_initialize.hpp"
#include "services/ads_manager.hpp"
#include "services/play_services_script.hpp"

namespace kw::services {

// The compiler checks the member pointers but not the strings beside them. Renaming a C++ member
// therefore leaves its string as it was, while changing a string cuts off scenes that still hold
// the old one. playServicesScript enters its sign-in and screen operations; its static ones, which
// take an Engine, are left out.
void register_services_types() {
    engine::TypeRegistry::global()
        .add<playServicesScript>("playServicesScript")
        .method("signin", &playServicesScript::signin)
        .method("showLeaderboard", &playServicesScript::showLeaderboard)
        .method("showAchievement", &playServicesScript::showAchievement);
    // The names repeat the members' spelling letter for letter, as in "showPrimaryInsterstitial"
    // and "ShowInterstitail", so tidying a string alone would break the match with existing
    // scenes.
    engine::TypeRegistry::global()
        .add<AdsManager>("AdsManager")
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
    // A field name gives access to a value on the component, a method name to a call. A member
    // added to adInitialize stays unknown to the registry until it gets its own entry in this
    // chain.
    engine::TypeRegistry::global()
        .add<adInitialize>("adInitialize")
        .field("BannerId", &adInitialize::BannerId)
        .field("InterstitialId", &adInitialize::InterstitialId)
        .field("primaryRewardedVideo", &adInitialize::primaryRewardedVideo)
        .field("secondaryid", &adInitialize::secondaryid)
        .field("pushappid", &adInitialize::pushappid)
        .method("requestPrimaryRewarded", &adInitialize::requestPrimaryRewarded)
        .method("showPrimaryRewarded", &adInitialize::showPrimaryRewarded)
        .method("showPrimaryBanner", &adInitialize::showPrimaryBanner)
        .method("hidePrimaryBanner", &adInitialize::hidePrimaryBanner)
        .method("showPrimaryBannerbottom", &adInitialize::showPrimaryBannerbottom)
        .method("hidePrimaryBannerbottom", &adInitialize::hidePrimaryBannerbottom)
        .method("showsmartAd", &adInitialize::showsmartAd)
        .method("hidesmartAd", &adInitialize::hidesmartAd)
        .method("showPrimaryInterstitial", &adInitialize::showPrimaryInterstitial)
        .method("hideInterstitial", &adInitialize::hideInterstitial)
        .method("PushTest", &adInitialize::PushTest)
        .method("Share", &adInitialize::Share)
        .method("LoadScene", &adInitialize::LoadScene);
}

}  // namespace kw::services
