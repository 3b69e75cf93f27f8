#pragma once

#include <string>

#include "platform/engine/core/component.hpp"
#include "platform/sdk/push_service.hpp"

namespace kw::services {

// Starts the platform services once per process: at its first creation it prepares the ad
// manager with the scene's identifiers, starts the push service and stores its identifier under
// "pushid". Every creation puts the game back to normal speed. Its other operations are for
// on-screen controls.
class adInitialize : public engine::Component {
public:
    // Scene configuration.
    std::string BannerId;
    std::string InterstitialId;
    std::string primaryRewardedVideo;
    std::string secondaryid;
    std::string pushappid;

    // Each forwards to the ad manager's operation of the same purpose; nothing without one.
    void requestPrimaryRewarded();
    void showPrimaryRewarded();
    void showPrimaryBanner();
    void hidePrimaryBanner();
    void showPrimaryBannerbottom();
    void hidePrimaryBannerbottom();
    void showsmartAd();
    void hidesmartAd();
    void showPrimaryInterstitial();
    void hideInterstitial();

    // Process-wide handlers registered with the push service; the received one only logs.
    static void HandleNotificationReceived(const sdk::PushNotification& notification);
    static void HandleNotificationOpened(const sdk::NotificationOpenedResult& result);

    // Posts a welcome notification to this device 10 s from now; "welcome" becomes 2 once it is
    // posted, 0 when it is not (no push token, or refused).
    void PushTest();
    // A test of the share sheet with a fixed title and message.
    void Share();
    // Loads the scene after this one in the build list.
    void LoadScene();

    // Registers the scene type "adInitialize": its fields and methods by their scene names.
    static void register_type(engine::TypeRegistry& types);

protected:
    void awake() override;
};

}  // namespace kw::services
