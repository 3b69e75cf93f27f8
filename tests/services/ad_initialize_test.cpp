/*
 * Loads the bootstrap scenes and checks what the bootstrap component leaves in the time scale, the
 * ad manager, both ad networks, the push service and the progress store. Its operations are called
 * by name through reflection, so a scene holding the component has to be loaded before one is
 * pressed. Loads, notifications and scene changes complete only while frames run, so the tests
 * act, run frames and then check. The game flags outlive a scene but not a test, which is why a
 * first and a later creation can be told apart within one test.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <fstream>

#include "ads_fixture.hpp"
#include "platform/engine/core/log.hpp"
#include "platform/engine/core/reflection.hpp"
#include "services/ad_initialize.hpp"

namespace kw::services::testing {
namespace {

using ::testing::ElementsAre;
using ::testing::HasSubstr;

// Calls the method through the type information, so it must be registered under exactly this name.
// The object "Services", its component and the method are all used without a null check. No frame
// runs here, so results that arrive as events need frames afterwards.
void press(engine::Engine& engine, std::string_view method) {
    auto* boot = engine.find("Services")->get_component<adInitialize>();
    boot->type_info()->method(method)->call(*boot, {});
}

// The parameter is the name of the scene to load, and each value gets its own fresh engine, store
// and flags.
class AdInitializeTest : public AdsTest, public ::testing::WithParamInterface<const char*> {};

// With the manager before or after the bootstrap in the scene.
TEST_P(AdInitializeTest, TheFirstCreationPreparesTheAdsStartsPushAndStoresItsId) {
    // Zero before the load, so the 1 expected below must have been written by the scene's start
    // and cannot be a leftover default.
    engine_->set_time_scale(0.0f);
    engine_->load_scene_now(GetParam());
    EXPECT_EQ(engine_->time().time_scale, 1.0f);
    EXPECT_FALSE(state::flags.initializeOnce);
    AdsManager* ads = AdsManager::Instance(*engine_);
    ASSERT_NE(ads, nullptr);
    // Asking for the instance must find the scene's manager and not add a second one, whichever
    // object was created first.
    EXPECT_EQ(engine_->find_objects_of_type<AdsManager>().size(), 1u);
    ASSERT_EQ(primary_->banners().size(), 3u);
    EXPECT_EQ(ads->bannerView->ad_unit_id(), "test-banner-unit");
    EXPECT_EQ(ads->interstitial->ad_unit_id(), "test-interstitial-unit");
    EXPECT_EQ(second_->game_id(), "test-second-game");
    EXPECT_EQ(ads->rewardedVideoID, "test-rewarded-unit");
    // One request from start-up is the baseline: the later-creation test expects it to stay 1, and
    // the forwarding test expects 2 after one more request.
    EXPECT_EQ(ads->rewardBasedVideo->load_requests(), 1u);
    EXPECT_TRUE(push_->initialized());
    EXPECT_EQ(push_->app_id(), "test-push-app");
    EXPECT_EQ(push_->in_focus_display(), sdk::InFocusDisplay::Notification);
    EXPECT_EQ(engine::progress_store(*engine_).get_string(state::keys::kPushId), "test-push-app");

    // Loads are answered 0.1 s after the request, so the loaded states can be checked only after
    // frames have run. The unit ids and request counts above are already set by the creation
    // itself.
    run_until_quiet();
    for (const auto& view : primary_->banners())
        EXPECT_FALSE(view->on_screen());
    EXPECT_TRUE(ads->interstitial->is_loaded());
    EXPECT_TRUE(ads->rewardBasedVideo->is_loaded());
    EXPECT_TRUE(second_->is_ready());
}

INSTANTIATE_TEST_SUITE_P(SceneOrder, AdInitializeTest, ::testing::Values("Boot", "BootFirst"));

// The stored id and the time scale are both changed by hand before the reload. Only the scale may
// come back, which shows that the once-only part was skipped while the rest of the creation ran.
TEST_F(AdsTest, ALaterCreationOnlyResetsTheTimeScale) {
    engine_->load_scene_now("Boot");
    run_until_quiet();
    AdsManager* ads = AdsManager::Instance(*engine_);
    engine::progress_store(*engine_).set_string(state::keys::kPushId, "changed");
    engine_->set_time_scale(0.25f);
    engine_->reload_scene();
    run_frames(1);
    EXPECT_EQ(engine_->time().time_scale, 1.0f);
    // The same pointer as before the reload: the manager outlives its scene, along with its
    // banners and its rewarded video.
    EXPECT_EQ(AdsManager::Instance(*engine_), ads);
    EXPECT_EQ(primary_->banners().size(), 3u);
    EXPECT_EQ(ads->rewardBasedVideo->load_requests(), 1u);
    EXPECT_EQ(engine::progress_store(*engine_).get_string(state::keys::kPushId), "changed");
    // A repeated request would still be waiting here, as one frame of 0.02 s is shorter than the
    // 0.1 s load delay.
    EXPECT_EQ(primary_->pending_events(), 0u);
}

TEST_F(AdsTest, PushTestPostsTheWelcomeNotificationThatArrivesTenSecondsLater) {
    engine_->load_scene_now("Boot");
    run_until_quiet();
    // Capturing starts after the start-up has gone quiet, so the exact list below holds only lines
    // caused by the notification.
    engine::LogCapture log;
    press(*engine_, "PushTest");
    run_frames(2);
    // The welcome key becomes 2 when the post is accepted and 0 when there is no token. The
    // default of -1 tells a missing key from a written 0.
    EXPECT_EQ(engine::progress_store(*engine_).get_int(state::keys::kWelcome, -1), 2);
    EXPECT_EQ(push_->scheduled(), 1u);
    // Two frames and 9 s make 9.04 s since the press, too early for delivery. The further second
    // below makes 10.04 s, just past the ten.
    run_seconds(9.0);
    EXPECT_THAT(log.lines(), ::testing::IsEmpty());
    run_seconds(1.0);
    EXPECT_THAT(log.lines(),
                ElementsAre("GameControllerExample:HandleNotificationReceived: Welcome_Message",
                            "displayType: Notification",
                            "[HandleNotificationReceived] Additional Data == null"));

    // The first line of the service's log is one JSON record of the post, which shows the request
    // as the service received it.
    std::ifstream in(push_->log_file());
    std::string first;
    std::getline(in, first);
    const auto posted = nlohmann::json::parse(first);
    EXPECT_EQ(posted["event"], "posted");
    EXPECT_EQ(posted["notification"]["contents"], (nlohmann::json{{"en", "Welcome_Message"}}));
    EXPECT_EQ(posted["notification"]["include_player_ids"],
              nlohmann::json::array({"local-device-user"}));
    // The clock starts at 21:00:00 and the few frames before the press do not fill a whole second,
    // so ten seconds later reads 21:00:10.
    EXPECT_EQ(posted["notification"]["send_after"], "Wednesday, 23 December 2026 21:00:10");
}

TEST_F(AdsTest, PushTestWithoutATokenPostsNothingAndWritesZero) {
    // Set before the scene loads, so the bootstrap starts push on a device that is already
    // unregistered.
    push_->set_registered(false);
    engine_->load_scene_now("Boot");
    // Seeded with the success value, so the 0 expected below proves a write.
    engine::progress_store(*engine_).set_int(state::keys::kWelcome, 2);
    press(*engine_, "PushTest");
    // Longer than the ten-second delay, so a notification scheduled by mistake would have been
    // delivered by now.
    run_seconds(11.0);
    EXPECT_EQ(engine::progress_store(*engine_).get_int(state::keys::kWelcome, -1), 0);
    EXPECT_EQ(push_->scheduled(), 0u);
    EXPECT_FALSE(std::filesystem::exists(push_->log_file()));
}

TEST_F(AdsTest, AReceivedNotificationWithDataLogsItAsJsonAndOpeningChangesNothing) {
    engine_->load_scene_now("Boot");
    engine::LogCapture log;
    // Posted without a send time, so one frame is enough for it to arrive, unlike the delayed
    // welcome message.
    push_->post_notification({{"contents", {{"en", "Supply drop"}}},
                              {"include_player_ids", {"local-device-user"}},
                              {"data", {{"crate", 3}}}},
                             nullptr, nullptr);
    run_frames(1);
    EXPECT_THAT(log.lines(),
                ElementsAre("GameControllerExample:HandleNotificationReceived: Supply drop",
                            "displayType: Notification",
                            "[HandleNotificationReceived] message Supply drop, additionalData: "
                            "{\"crate\":3}"));
    // The whole store is compared before and after the opening, so a write to any key would fail
    // the test. The line count of 3 at the end likewise rules out a new log line.
    const auto before = engine::progress_store(*engine_).entries();
    const float scale = engine_->time().time_scale;
    push_->open(sdk::PushNotification{{"local-1", "Supply drop", std::nullopt}, {}});
    run_frames(1);
    EXPECT_EQ(engine::progress_store(*engine_).entries(), before);
    EXPECT_EQ(engine_->time().time_scale, scale);
    EXPECT_EQ(log.lines().size(), 3u);
}

// One row of the table: the operation to press and a check on the manager that must hold at once,
// with no frame in between.
struct Forwarding {
    const char* method;
    std::function<bool(AdsManager&)> done;
};

TEST_F(AdsTest, TheForwardingOperationsReachTheAdManager) {
    engine_->load_scene_now("Boot");
    run_until_quiet();
    AdsManager& ads = *AdsManager::Instance(*engine_);
    // The order matters. Each show comes before its hide, because a hide check would also pass on
    // a banner that was never shown. The request expects 2 loads, one from start-up plus its own,
    // and the rewarded video comes last because it stays on screen after its row.
    const std::vector<Forwarding> table = {
        {"showPrimaryBanner", [](AdsManager& a) { return a.bannerView->on_screen(); }},
        {"hidePrimaryBanner", [](AdsManager& a) { return !a.bannerView->on_screen(); }},
        {"showPrimaryBannerbottom", [](AdsManager& a) { return a.bannerView1->on_screen(); }},
        {"hidePrimaryBannerbottom", [](AdsManager& a) { return !a.bannerView1->on_screen(); }},
        {"showsmartAd", [](AdsManager& a) { return a.bannerView2->on_screen(); }},
        {"hidesmartAd", [](AdsManager& a) { return !a.bannerView2->on_screen(); }},
        {"requestPrimaryRewarded",
         [](AdsManager& a) { return a.rewardBasedVideo->load_requests() == 2u; }},
        {"showPrimaryRewarded", [this](AdsManager&) { return primary_->showing().has_value(); }},
    };
    for (const Forwarding& f : table) {
        engine::LogCapture log;
        press(*engine_, f.method);
        EXPECT_TRUE(f.done(ads)) << f.method;
        if (std::string_view(f.method) == "hidesmartAd") {
            EXPECT_THAT(log.lines(), ElementsAre("hide large native ad"));
        }
    }
    // The rewarded video from the last row has to end before an interstitial is tried.
    run_until_quiet();
    press(*engine_, "showPrimaryInterstitial");
    EXPECT_TRUE(primary_->showing());
    run_until_quiet();
    press(*engine_, "showPrimaryInterstitial");
    press(*engine_, "hideInterstitial");  // while none is loaded: the pending show is dropped
    EXPECT_FALSE(ads.showPrimaryInsterstitial);
}

// The buttons must cope with a missing manager: nothing shows, no rewarded video is requested, and
// push is still started.
TEST_F(AdsTest, WithoutAnAdManagerTheBootstrapStillStartsPushAndTheButtonsDoNothing) {
    engine_->load_scene_now("BootNoAds");
    EXPECT_TRUE(push_->initialized());
    press(*engine_, "showPrimaryRewarded");
    press(*engine_, "hidesmartAd");
    EXPECT_FALSE(sdk::full_screen_ad_showing(*engine_));
    EXPECT_EQ(primary_->rewarded_video()->load_requests(), 0u);
}

TEST_F(AdsTest, TheTestShareHandsItsTitleAndMessageToTheShareSheet) {
    engine_->load_scene_now("Boot");
    engine::LogCapture log;
    press(*engine_, "Share");
    EXPECT_THAT(log.lines(), ElementsAre("share: TestShare This Is A Test Share"));
}

// The next scene is the one after the current name in the build list. With Boot, Ads the press
// leads from Boot to Ads. With Ads, Boot there is nothing after Boot, so the scene stays and one
// line is logged instead of wrapping round to Ads.
TEST_F(AdsTest, LoadSceneGoesToTheNextSceneOfTheBuildList) {
    engine_->build_list().set_names({"Boot", "Ads"});
    engine_->load_scene_now("Boot");
    press(*engine_, "LoadScene");
    run_frames(1);
    EXPECT_EQ(engine_->scene_name(), "Ads");
    engine_->build_list().set_names({"Ads", "Boot"});
    engine_->load_scene_now("Boot");
    engine::LogCapture log;
    press(*engine_, "LoadScene");
    run_frames(1);
    EXPECT_EQ(engine_->scene_name(), "Boot");
    EXPECT_THAT(log.lines(), ElementsAre(HasSubstr("no scene follows Boot")));
}

}  // namespace
}  // namespace kw::services::testing
