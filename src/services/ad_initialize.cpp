/*
 * Brings up ads and push notifications on the first awake of the process and then serves as a
 * target for on-screen controls. The ad operations look up the shared AdsManager at each call and
 * pass the request on, so this component keeps no ad state of its own. Push answers arrive through
 * callbacks that write their outcome to the progress store.
 */
#include "services/ad_initialize.hpp"

#include <chrono>

#include "platform/engine/core/engine.hpp"
#include "platform/engine/core/log.hpp"
#include "platform/engine/core/reflection.hpp"
#include "platform/engine/store/store_system.hpp"
#include "platform/sdk/push_time.hpp"
#include "platform/sdk/share_service.hpp"
#include "services/ads_manager.hpp"
#include "state/flags.hpp"
#include "state/keys.hpp"

namespace kw::services {
namespace {

using state::keys::kWelcomeNotPosted;
using state::keys::kWelcomePosted;
constexpr std::chrono::seconds kWelcomeDelay{10};

}  // namespace

void adInitialize::awake() {
    // This stands before the once-only check so that a scene entered while the time scale was 0
    // runs again on every creation.
    engine().set_time_scale(1.0f);
    if (!state::flags.initializeOnce)
        return;
    // The flag lives in the shared state, not in this component, so instances in later scenes see
    // it cleared and stop at the check above.
    state::flags.initializeOnce = false;
    // Without a manager only the ad setup is skipped; the push service below is still started.
    if (AdsManager* ads = AdsManager::Instance(engine())) {
        ads->initPrimaryBanner(BannerId);
        ads->initPrimaryInterstitial(InterstitialId);
        ads->InitSecondaryadd(secondaryid);
        ads->RequestRewardBasedVideo(primaryRewardedVideo);
    }
    sdk::push_service(engine())
        .start_init(pushappid)
        .handle_notification_received(&adInitialize::HandleNotificationReceived)
        .handle_notification_opened(&adInitialize::HandleNotificationOpened)
        .in_focus_displaying(sdk::InFocusDisplay::Notification)
        .end_init();
    // What is stored is the configured pushappid, not the per-device userId that PushTest
    // receives.
    engine::progress_store(engine()).set_string(state::keys::kPushId, pushappid);
}

void adInitialize::requestPrimaryRewarded() {
    if (AdsManager* ads = AdsManager::Instance(engine()))
        ads->RequestRewardBasedVideo(primaryRewardedVideo);
}

// When no video is loaded, the manager requests one instead, and the player has to ask again.
void adInitialize::showPrimaryRewarded() {
    if (AdsManager* ads = AdsManager::Instance(engine()))
        ads->ShowRewardBasedVideo();
}

void adInitialize::showPrimaryBanner() {
    if (AdsManager* ads = AdsManager::Instance(engine()))
        ads->showBannertopcentre();
}

void adInitialize::hidePrimaryBanner() {
    if (AdsManager* ads = AdsManager::Instance(engine()))
        ads->hideBannertopcentre();
}

void adInitialize::showPrimaryBannerbottom() {
    if (AdsManager* ads = AdsManager::Instance(engine()))
        ads->showBannerbottomcentre();
}

void adInitialize::hidePrimaryBannerbottom() {
    if (AdsManager* ads = AdsManager::Instance(engine()))
        ads->hideBannerbottomcentre();
}

// The smart banner and the bottom banner are separate views at the same edge; showing one does not
// hide the other.
void adInitialize::showsmartAd() {
    if (AdsManager* ads = AdsManager::Instance(engine()))
        ads->showSmartBannerbottom();
}

void adInitialize::hidesmartAd() {
    if (AdsManager* ads = AdsManager::Instance(engine()))
        ads->hidesmartBannerbottom();
    engine::log("hide large native ad");
}

// If the interstitial is not loaded yet, the manager remembers the request and shows the ad when
// loading ends.
void adInitialize::showPrimaryInterstitial() {
    if (AdsManager* ads = AdsManager::Instance(engine()))
        ads->ShowInterstitail();
}

// Withdraws a show that is still waiting for its ad to load; an interstitial already on screen is
// not closed.
void adInitialize::hideInterstitial() {
    if (AdsManager* ads = AdsManager::Instance(engine()))
        ads->HidePrimaryInterstitial();
}

void adInitialize::HandleNotificationReceived(const sdk::PushNotification& notification) {
    const std::string& body = notification.payload.body;
    engine::log("GameControllerExample:HandleNotificationReceived: " + body);
    engine::log("displayType: " + std::string(sdk::display_name(notification.displayType)));
    // additionalData is optional, so it is tested before being dereferenced for the log text.
    if (notification.payload.additionalData) {
        engine::log("[HandleNotificationReceived] message " + body + ", additionalData: " +
                    sdk::PushService::json_text(*notification.payload.additionalData));
    } else {
        engine::log("[HandleNotificationReceived] Additional Data == null");
    }
}

void adInitialize::HandleNotificationOpened(const sdk::NotificationOpenedResult&) {}

void adInitialize::PushTest() {
    // The answers may come after this scene is gone; they need only the engine.
    engine::Engine* owner = &engine();
    sdk::PushService& push = sdk::push_service(engine());
    // The rest runs when the service delivers the ids. The lambda therefore captures the engine
    // pointer and the push service, never this.
    push.id_available([owner, &push](const std::string& userId,
                                     const std::optional<std::string>& pushToken) {
        engine::ProgressStore& store = engine::progress_store(*owner);
        // A device without a push token cannot be reached, so the outcome is recorded at once and
        // nothing is posted.
        if (!pushToken) {
            store.set_int(state::keys::kWelcome, kWelcomeNotPosted);
            return;
        }
        // Nested pairs that begin with a string become JSON objects, while json::array makes the
        // single recipient a list. The send time is computed inside this callback, so the 10 s
        // count from the arrival of the ids, not from the call to PushTest.
        const nlohmann::json notification = {
            {"contents", {{"en", "Welcome_Message"}}},
            {"include_player_ids", nlohmann::json::array({userId})},
            {"send_after", sdk::format_send_time(push.now() + kWelcomeDelay)}};
        // Exactly which value is stored depends on the callback that runs: the first is for
        // success, the second for refusal. Until then the stored value stays as it was.
        push.post_notification(
            notification,
            [owner](const nlohmann::json&) {
                engine::progress_store(*owner).set_int(state::keys::kWelcome, kWelcomePosted);
            },
            [owner](const nlohmann::json&) {
                engine::progress_store(*owner).set_int(state::keys::kWelcome, kWelcomeNotPosted);
            });
    });
}

void adInitialize::Share() {
    sdk::share_service(engine()).share_text("TestShare", "This Is A Test Share");
}

void adInitialize::LoadScene() {
    const int next = engine().scene_index() + 1;
    // In a list of three scenes, index 2 gives next 3, which is past the end. An index of -1 gives
    // next 0 and is refused too, so the first scene is not loaded by accident.
    if (next <= 0 || next >= static_cast<int>(engine().build_list().names().size())) {
        engine::log("LoadScene: no scene follows " + engine().scene_name() + " in the build list");
        return;
    }
    engine().load_scene(next);
}

void adInitialize::register_type(engine::TypeRegistry& types) {
    types.add<adInitialize>("adInitialize")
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
