/*
 * Checks how the ad manager picks between two ad networks, when a watched video pays, and how
 * interstitials and banners are shown and hidden. The player's choice sits in the cash and gold
 * flags: a paying video adds to the progress store and clears the flag, and anything else leaves
 * it set. A primary video pays only while reward_primary is set, which the free-currency request
 * does and a plain show does not. Most tests start from a prepared manager with its loads
 * answered, then set the choice, show an ad, run frames until both networks are quiet and compare
 * totals and flags.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "ads_fixture.hpp"
#include "platform/engine/core/log.hpp"

namespace kw::services::testing {
namespace {

using ::testing::Contains;
using ::testing::ElementsAre;
using ::testing::Not;

// Both networks have a video ready here, so the outcome depends on the order of preference alone.
TEST_F(AdsTest, FreeCurrencyPrefersTheSecondNetworkEvenWithAPrimaryVideoLoaded) {
    AdsManager& ads = prepared_manager();
    ASSERT_TRUE(second_->is_ready());
    ASSERT_TRUE(ads.rewardBasedVideo->is_loaded());
    state::flags.cash = true;

    ads.Secondary_PrimaryRewardedVideoAd();
    EXPECT_TRUE(second_->showing());
    EXPECT_FALSE(primary_->showing());
    // The mark for a paying primary video stays unset, and the loaded primary video is not used
    // up, since the second network took the request.
    EXPECT_FALSE(ads.reward_primary);
    EXPECT_TRUE(ads.rewardBasedVideo->is_loaded());
    run_until_quiet();
    EXPECT_EQ(cash(), 500);
    EXPECT_FALSE(state::flags.cash);
}

// One result of a second-network video. The behaviour decides how the video ends, choose_gold
// picks the flag to set, and cash and gold are the totals expected in a fresh store. The log lines
// must match exactly and in order.
struct SecondResultCase {
    const char* name;
    sdk::AdBehaviour behaviour;
    bool choose_gold;
    std::int64_t cash;
    std::int64_t gold;
    std::vector<std::string> log;
};

class SecondNetworkResult : public AdsTest,
                            public ::testing::WithParamInterface<SecondResultCase> {};

TEST_P(SecondNetworkResult, PaysTheChoiceOnlyForAFinishedVideo) {
    const SecondResultCase& c = GetParam();
    AdsManager& ads = prepared_manager();
    // Changed only after the manager is prepared, so the video has already loaded normally and the
    // behaviour affects how it ends, not whether it is available.
    second_->set_behaviour(c.behaviour);
    (c.choose_gold ? state::flags.gold : state::flags.cash) = true;
    engine::LogCapture log;
    ads.Secondary_PrimaryRewardedVideoAd();
    run_until_quiet();
    EXPECT_EQ(log.lines(), c.log);
    EXPECT_EQ(cash(), c.cash);
    EXPECT_EQ(gold(), c.gold);
    // The choice is used up exactly when something was paid. FinishedGold gives 0 + 1 > 0, so its
    // flag must be false. SkippedCash gives 0, so its flag must still be true.
    const bool paid = c.cash + c.gold > 0;
    EXPECT_EQ(c.choose_gold ? state::flags.gold : state::flags.cash, !paid);
}

INSTANTIATE_TEST_SUITE_P(
    Results, SecondNetworkResult,
    ::testing::Values(
        SecondResultCase{"FinishedCash", sdk::AdBehaviour::fill, false, 500, 0, {"Finished"}},
        SecondResultCase{"FinishedGold", sdk::AdBehaviour::fill, true, 0, 1, {"Finished"}},
        SecondResultCase{"SkippedCash",
                         sdk::AdBehaviour::skip,
                         false,
                         0,
                         0,
                         {"Skipped", "No award given. Result was :: Skipped"}},
        SecondResultCase{"FailedGold",
                         sdk::AdBehaviour::fail,
                         true,
                         0,
                         0,
                         {"Failed", "No award given. Result was :: Failed"}}),
    [](const auto& p) { return std::string(p.param.name); });

// The choice is made once and not set again before the second video, so the 500 at the end can
// come only from a flag that survived the skip.
TEST_F(AdsTest, ASkippedSecondVideoKeepsTheChoiceForTheNextFinishedOne) {
    AdsManager& ads = prepared_manager();
    state::flags.cash = true;
    second_->set_behaviour(sdk::AdBehaviour::skip);
    ads.Secondary_PrimaryRewardedVideoAd();
    run_until_quiet();
    EXPECT_EQ(cash(), 0);
    EXPECT_TRUE(state::flags.cash);

    second_->set_behaviour(sdk::AdBehaviour::fill);
    ASSERT_TRUE(second_->is_ready());  // the next video loaded after the close
    ads.Secondary_PrimaryRewardedVideoAd();
    run_until_quiet();
    EXPECT_EQ(cash(), 500);
    EXPECT_FALSE(state::flags.cash);
}

TEST_F(AdsTest, APrimaryVideoOfTheFreeCurrencyRequestPaysOnce) {
    // Set before the manager is prepared, so the second network's load fails and the free-currency
    // request has to fall back to the primary video.
    second_->set_behaviour(sdk::AdBehaviour::no_fill);
    AdsManager& ads = prepared_manager();
    ASSERT_FALSE(second_->is_ready());
    state::flags.cash = true;
    engine::LogCapture log;

    ads.Secondary_PrimaryRewardedVideoAd();
    // Marks the running video as one that pays. The reward event clears it together with the
    // choice, which is what limits the payment to one.
    EXPECT_TRUE(ads.reward_primary);
    EXPECT_FALSE(ads.rewardBasedVideo->is_loaded());
    run_until_quiet();
    EXPECT_EQ(cash(), 500);
    EXPECT_FALSE(ads.reward_primary);
    EXPECT_FALSE(state::flags.cash);
    // The reward arrives before the close, and the loaded line comes last because the close
    // requests the next video.
    EXPECT_THAT(log.lines(),
                ElementsAre("HandleRewardBasedVideoOpened event received",
                            "HandleRewardBasedVideoStarted event received",
                            "HandleRewardBasedVideoRewarded event received for 1 Coins",
                            "HandleRewardBasedVideoClosed event received",
                            "HandleRewardBasedVideoLoaded event received."));

    // A further reward event, even with a new choice made, only logs.
    state::flags.gold = true;
    // The handler is called directly, with a choice set but reward_primary already cleared, so
    // nothing is paid and the gold choice stays. The amount 2.5 also shows that fractions are
    // logged as they are, while a whole 1 is logged without decimals.
    ads.HandleRewardBasedVideoRewarded(*ads.rewardBasedVideo, sdk::Reward{"Coins", 2.5});
    EXPECT_THAT(log.lines(),
                Contains("HandleRewardBasedVideoRewarded event received for 2.5 Coins"));
    EXPECT_EQ(gold(), 0);
    EXPECT_TRUE(state::flags.gold);
}

// Same video and same reward event as in the test above, but this way of showing does not set
// reward_primary. The event is only logged, and the choice waits for a video that pays.
TEST_F(AdsTest, APrimaryVideoShownByShowRewardBasedVideoPaysNothing) {
    second_->set_behaviour(sdk::AdBehaviour::no_fill);
    AdsManager& ads = prepared_manager();
    state::flags.cash = true;
    engine::LogCapture log;
    ads.ShowRewardBasedVideo();
    EXPECT_TRUE(primary_->showing());
    run_until_quiet();
    EXPECT_THAT(log.lines(), Contains("HandleRewardBasedVideoRewarded event received for 1 Coins"));
    EXPECT_EQ(cash(), 0);
    EXPECT_TRUE(state::flags.cash);
}

TEST_F(AdsTest, WithNothingAvailableNothingShowsAVideoIsRequestedAndTheChoiceStays) {
    // Requests are left without an answer. They don't count as pending events, so preparing the
    // manager still comes to an end.
    primary_->set_behaviour(sdk::AdBehaviour::never_answer);
    second_->set_behaviour(sdk::AdBehaviour::never_answer);
    AdsManager& ads = prepared_manager();
    state::flags.gold = true;
    const std::size_t loads = ads.rewardBasedVideo->load_requests();
    engine::LogCapture log;

    ads.Secondary_PrimaryRewardedVideoAd();
    ads.ShowRewardBasedVideo();
    EXPECT_FALSE(sdk::full_screen_ad_showing(*engine_));
    // Each of the two calls finds no video and requests one, hence two more loads. The unit id is
    // the one remembered from the first request.
    EXPECT_EQ(ads.rewardBasedVideo->load_requests(), loads + 2);
    EXPECT_EQ(ads.rewardBasedVideo->ad_unit_id(), "rewarded-unit");
    EXPECT_THAT(log.lines(), ElementsAre("Reward based video ad is not ready yet.",
                                         "Reward based video ad is not ready yet."));
    // Twenty times the load delay of 0.1 s, enough for a late answer or a late payment to show up
    // if there were one.
    run_seconds(2.0);
    EXPECT_TRUE(state::flags.gold);
    EXPECT_FALSE(ads.reward_primary);
    EXPECT_EQ(gold(), 0);
}

TEST_F(AdsTest, AFailedPrimaryLoadIsLoggedWithTheNetworksMessage) {
    primary_->set_behaviour(sdk::AdBehaviour::no_fill);
    // Capturing has to start before the manager is prepared, because the failure is reported while
    // that helper runs its frames.
    engine::LogCapture log;
    prepared_manager();
    EXPECT_THAT(
        log.lines(),
        Contains("HandleRewardBasedVideoFailedToLoad event received with message: No fill"));
}

TEST_F(AdsTest, AnInterstitialAskedForBeforeItLoadedShowsOnLoadUnlessHiddenInBetween) {
    engine_->load_scene_now("Ads");
    AdsManager& ads = *AdsManager::Instance(*engine_);
    engine::LogCapture log;
    ads.initPrimaryInterstitial("interstitial-unit");
    // Nothing is loaded yet, so the call only records the wish in showPrimaryInsterstitial. The
    // load event shows the ad and clears it.
    ads.ShowInterstitail();
    EXPECT_TRUE(ads.showPrimaryInsterstitial);
    EXPECT_FALSE(primary_->showing());
    // Timed to land inside the ad: it loads at about 0.1 s, lasts 0.3 s, and so is on screen at
    // 0.2 s.
    run_seconds(0.2);
    ASSERT_TRUE(primary_->showing());
    EXPECT_EQ(primary_->showing()->kind, sdk::FullScreenAd::Kind::interstitial);
    EXPECT_FALSE(ads.showPrimaryInsterstitial);
    run_until_quiet();
    EXPECT_EQ(log.count("interstitial closed."), 1);
    EXPECT_TRUE(ads.interstitial->is_loaded());  // the close loaded the next one

    // Shown at once when loaded; a pending show cancelled by the hide.
    ads.ShowInterstitail();
    EXPECT_TRUE(primary_->showing());
    EXPECT_FALSE(ads.showPrimaryInsterstitial);
    ads.ShowInterstitail();  // while one is on screen: asked for again
    EXPECT_TRUE(ads.showPrimaryInsterstitial);
    // Withdraws only the recorded wish. Without this call the interstitial loaded after the close
    // would open by itself.
    ads.HidePrimaryInterstitial();
    EXPECT_TRUE(primary_->showing());  // nothing on screen changes
    run_until_quiet();
    EXPECT_FALSE(primary_->showing());
    EXPECT_TRUE(ads.interstitial->is_loaded());
    // One close for each interstitial shown. A third would mean that the withdrawn request was
    // shown after all.
    EXPECT_EQ(log.count("interstitial closed."), 2);
}

TEST_F(AdsTest, ASecondAdManagerInALaterSceneDestroysItsOwnObject) {
    AdsManager& first = prepared_manager();
    // A value that only the first manager holds, to prove that it is the survivor and was not
    // replaced or set up again.
    first.rewardedVideoID = "kept";
    // This load is not immediate, so frames are needed for the scene to change and for the
    // duplicate to be gone before the managers are counted.
    engine_->load_scene("AdsAgain");
    run_frames(2);
    const auto managers = engine_->find_objects_of_type<AdsManager>();
    ASSERT_EQ(managers.size(), 1u);
    EXPECT_EQ(managers.front(), &first);
    EXPECT_EQ(AdsManager::Instance(*engine_), &first);
    EXPECT_EQ(first.rewardedVideoID, "kept");
    EXPECT_EQ(engine_->scene_name(), "AdsAgain");
}

TEST_F(AdsTest, InstanceRegistersTheManagerOfTheSceneOrNone) {
    // No scene is loaded yet, so there is no manager to find and none is created.
    EXPECT_EQ(AdsManager::Instance(*engine_), nullptr);
    engine_->load_scene_now("Ads");
    // Drops the registered manager while its object stays in the scene, so the next call has to
    // find it by search and register it again.
    state::reset_flags();  // as if the manager's own creation had not registered it
    AdsManager* found = AdsManager::Instance(*engine_);
    ASSERT_NE(found, nullptr);
    EXPECT_TRUE(found->game_object().survives_scene_load());
    EXPECT_EQ(AdsManager::Instance(*engine_), found);
}

TEST_F(AdsTest, ManyVideosEachPayAtMostOnceAndEachCloseLoadsOneMore) {
    second_->set_behaviour(sdk::AdBehaviour::no_fill);
    AdsManager& ads = prepared_manager();
    for (int n = 1; n <= 6; ++n) {
        const std::size_t loads = ads.rewardBasedVideo->load_requests();
        state::flags.cash = true;
        // Odd videos go through the free-currency request and pay; even ones are plain shows and
        // do not. Of the six, 1, 3 and 5 pay, which gives the 3 * 500 at the end.
        if (n % 2 == 0)
            ads.ShowRewardBasedVideo();
        else
            ads.Secondary_PrimaryRewardedVideoAd();
        run_until_quiet();
        EXPECT_EQ(ads.rewardBasedVideo->load_requests(), loads + 1) << "video " << n;
        // Requesting a new video must not add the handlers again. With two of them, each close
        // would request two videos and break the count above.
        EXPECT_EQ(ads.rewardBasedVideo->on_rewarded.handler_count(), 1u);
        EXPECT_EQ(ads.rewardBasedVideo->on_closed.handler_count(), 1u);
        // Plain shows leave the choice set, so it is cleared here to start each round alike.
        state::flags.cash = false;
    }
    EXPECT_EQ(cash(), 3 * 500);
}

TEST_F(AdsTest, BannersAreLoadedHiddenAndShownOneViewEach) {
    engine_->load_scene_now("Ads");
    AdsManager& ads = *AdsManager::Instance(*engine_);
    // One call creates all three views with the same unit id. They load at once but stay hidden
    // until each is shown by its own method.
    ads.initPrimaryBanner("banner-unit");
    run_until_quiet();
    ASSERT_EQ(primary_->banners().size(), 3u);
    for (const auto& view : primary_->banners()) {
        EXPECT_TRUE(view->is_loaded());
        EXPECT_FALSE(view->on_screen());
        EXPECT_EQ(view->ad_unit_id(), "banner-unit");
    }
    EXPECT_EQ(ads.bannerView2->size(), sdk::AdSize::smart_banner);
    EXPECT_EQ(ads.bannerView->position(), sdk::AdPosition::top);

    ads.showBannertopcentre();
    ads.showSmartBannerbottom();
    EXPECT_TRUE(ads.bannerView->on_screen());
    EXPECT_FALSE(ads.bannerView1->on_screen());
    EXPECT_TRUE(ads.bannerView2->on_screen());
    // Hiding two views and showing the third proves that each call touches only its own view. The
    // smart banner also stays loaded, so hiding does not discard it.
    ads.hidesmartBannerbottom();
    ads.hideBannertopcentre();
    ads.showBannerbottomcentre();
    EXPECT_FALSE(ads.bannerView->on_screen());
    EXPECT_TRUE(ads.bannerView1->on_screen());
    EXPECT_FALSE(ads.bannerView2->on_screen());
    EXPECT_TRUE(ads.bannerView2->is_loaded());
}

TEST_F(AdsTest, TheSecondBannerShowsAndHidesWhenItsPlacementIsReady) {
    AdsManager& ads = prepared_manager();
    ads.ShowBanner_Secondarybanner();
    // The second network's banner needs a frame to appear, whereas the hide below takes effect at
    // once and keeps it loaded.
    run_frames(1);
    EXPECT_TRUE(second_->banner_visible());
    EXPECT_TRUE(second_->banner_loaded());
    ads.HideBanner_Secondarybanner();
    EXPECT_FALSE(second_->banner_visible());
    EXPECT_TRUE(second_->banner_loaded());
}

// With no second-network video, the fallback is the interstitial, even though a primary rewarded
// video is loaded as well. An interstitial has no reward, so the cash choice pays nothing.
TEST_F(AdsTest, ShowSecondaryPrimaryFallsBackToTheInterstitial) {
    second_->set_behaviour(sdk::AdBehaviour::no_fill);
    AdsManager& ads = prepared_manager();
    state::flags.cash = true;
    ads.showSecondaryPrimary();
    ASSERT_TRUE(primary_->showing());
    EXPECT_EQ(primary_->showing()->kind, sdk::FullScreenAd::Kind::interstitial);
    run_until_quiet();
    EXPECT_EQ(cash(), 0);
}

}  // namespace
}  // namespace kw::services::testing
