/*
 * Runs two simulated ad networks on one engine and checks when their answers arrive, what each
 * scripted behaviour produces, and that they share a single full-screen slot. Requests return at
 * once; their events and results are delivered by later frames, so the tests alternate calls with
 * a counted number of 0.02 s frames. A video must be loaded before it is shown, and showing uses
 * up the load. The expected event lists are cumulative within a test.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/engine/core/engine.hpp"
#include "platform/sdk/primary_ads.hpp"
#include "platform/sdk/second_ads.hpp"

namespace kw::sdk {
namespace {

using ::testing::ElementsAre;

// Lengths are in seconds and short enough to count in 0.02 s frames: loading takes about 5, an
// interstitial 10, a video 20, and skipping is possible after about 5.
AdTiming timing() {
    AdTiming t;
    t.load_delay = 0.1;
    t.interstitial_length = 0.2;
    t.video_length = 0.4;
    t.skip_after = 0.1;
    return t;
}

// Both networks on a bare engine; `events` records what the rewarded video raised.
class AdNetworks : public ::testing::Test {
protected:
    // The engine owns both networks and the references only point into it, so `engine` has to be
    // declared before them.
    AdNetworks()
        : primary(engine.add_system(std::make_unique<PrimaryAds>(
              engine, PrimaryAds::Options{AdBehaviour::fill, timing(), Reward{"Coins", 1.0}}))),
          second(engine.add_system(
              std::make_unique<SecondAds>(engine, SecondAds::Options{{}, timing()}))) {}

    void frames(int n) {
        for (int i = 0; i < n; ++i)
            engine.frame(0.02f);
    }
    // Turns each event into a short text in order of arrival, so one list comparison checks both
    // the kind and the sequence. Failures carry their message and rewards their type, as in
    // "failed No fill" and "rewarded Coins".
    void record(RewardBasedVideoAd& video) {
        subs.push_back(
            video.on_loaded.subscribe([this](auto&, auto&) { events.push_back("loaded"); }));
        subs.push_back(
            video.on_failed_to_load.subscribe([this](auto&, const AdFailedToLoadEventArgs& a) {
                events.push_back("failed " + a.message);
            }));
        subs.push_back(
            video.on_opening.subscribe([this](auto&, auto&) { events.push_back("opening"); }));
        subs.push_back(
            video.on_started.subscribe([this](auto&, auto&) { events.push_back("started"); }));
        subs.push_back(video.on_rewarded.subscribe(
            [this](auto&, const Reward& r) { events.push_back("rewarded " + r.type); }));
        subs.push_back(
            video.on_closed.subscribe([this](auto&, auto&) { events.push_back("closed"); }));
    }

    engine::Engine engine;
    PrimaryAds& primary;
    SecondAds& second;
    std::vector<Subscription> subs;
    std::vector<std::string> events;
};

TEST_F(AdNetworks, EventsArriveAtAFrameEndAfterTheDelayEvenWhileTheGameIsPaused) {
    // With a time scale of zero game time stands still, so the answers below can come only if the
    // ad delays count unscaled time.
    engine.set_time_scale(0.0f);
    auto video = primary.rewarded_video();
    record(*video);
    video->load(AdRequestBuilder().build(), "unit");
    EXPECT_THAT(events, ::testing::IsEmpty());
    frames(4);  // 0.08 s
    EXPECT_THAT(events, ::testing::IsEmpty());
    // Six frames make 0.12 s, past the 0.1 s load delay.
    frames(2);
    EXPECT_THAT(events, ElementsAre("loaded"));
    EXPECT_TRUE(video->is_loaded());

    video->show();
    // The loaded flag drops inside the call, while the opening events wait for the frame.
    EXPECT_FALSE(video->is_loaded());
    EXPECT_THAT(events, ElementsAre("loaded"));
    frames(1);
    EXPECT_THAT(events, ElementsAre("loaded", "opening", "started"));
    frames(30);
    EXPECT_THAT(events, ElementsAre("loaded", "opening", "started", "rewarded Coins", "closed"));
    EXPECT_FALSE(primary.showing());
}

// One behaviour given to both networks: `events` is what the primary's video raises,
// `second_ready` whether the other network has an ad. They can differ: under `fail` the primary
// reports an error, yet the second becomes ready.
struct LoadCase {
    const char* name;
    AdBehaviour behaviour;
    std::vector<std::string> events;
    bool second_ready;
};

class LoadAnswers : public AdNetworks, public ::testing::WithParamInterface<LoadCase> {};

TEST_P(LoadAnswers, FollowTheScript) {
    primary.set_behaviour(GetParam().behaviour);
    second.set_behaviour(GetParam().behaviour);
    auto video = primary.rewarded_video();
    record(*video);
    video->load(AdRequest{}, "unit");
    second.initialize("game");
    // 0.4 s is four times the load delay, so an empty list means no answer at all, not one still
    // on its way.
    frames(20);
    EXPECT_EQ(events, GetParam().events);
    EXPECT_EQ(second.is_initialized(), true);
    EXPECT_EQ(second.is_ready(), GetParam().second_ready);
    EXPECT_EQ(second.is_ready(SecondAds::kBannerPlacement), GetParam().second_ready);
    EXPECT_FALSE(second.is_ready("elsewhere"));
}

INSTANTIATE_TEST_SUITE_P(
    Script, LoadAnswers,
    ::testing::Values(LoadCase{"Fill", AdBehaviour::fill, {"loaded"}, true},
                      LoadCase{"Skip", AdBehaviour::skip, {"loaded"}, true},
                      LoadCase{"NoFill", AdBehaviour::no_fill, {"failed No fill"}, false},
                      LoadCase{"Fail", AdBehaviour::fail, {"failed Internal error"}, true},
                      LoadCase{"NeverAnswer", AdBehaviour::never_answer, {}, false}),
    [](const auto& p) { return std::string(p.param.name); });

TEST_F(AdNetworks, OneFullScreenAdAtATimeAcrossBothNetworks) {
    auto video = primary.rewarded_video();
    video->load(AdRequest{}, "unit");
    second.initialize("game");
    frames(10);
    std::vector<ShowResult> results;
    second.show(ShowOptions{[&](ShowResult r) { results.push_back(r); }});
    ASSERT_TRUE(second.showing());
    // The other network's ad holds the screen, so this call is refused without an event or an
    // exception.
    video->show();
    EXPECT_FALSE(primary.showing());
    EXPECT_TRUE(video->is_loaded());  // a refused show leaves it loaded
    second.show(ShowOptions{[&](ShowResult r) { results.push_back(r); }});
    // 0.6 s covers the longest play time of 0.4 s and the 0.1 s load that follows. The refused
    // second request is answered first, since the first one waits for its ad to end.
    frames(30);
    EXPECT_THAT(results, ElementsAre(ShowResult::Failed, ShowResult::Finished));
    EXPECT_TRUE(second.is_ready());  // the next one loaded after the close
}

TEST_F(AdNetworks, TheViewerClosesAPlayedAdAndSkipsAPlayingVideo) {
    AdTiming manual = timing();
    // Without automatic closing a played ad stays on screen until close_showing, which lets the
    // test see the `played` state.
    manual.auto_close = false;
    primary.set_timing(manual);
    second.set_timing(manual);
    auto video = primary.rewarded_video();
    record(*video);
    video->load(AdRequest{}, "unit");
    second.initialize("game");
    frames(10);

    video->show();
    // 0.1 s of the 0.4 s video has run, so closing has no effect yet. The 20 frames further down
    // bring it to 0.5 s, past the end.
    frames(5);
    EXPECT_GT(primary.seconds_left(), 0.0);
    primary.close_showing();  // no close control before the end
    EXPECT_TRUE(primary.showing());
    frames(20);
    ASSERT_TRUE(primary.showing());
    EXPECT_TRUE(primary.showing()->played);
    primary.close_showing();
    frames(1);
    EXPECT_THAT(events, ElementsAre("loaded", "opening", "started", "rewarded Coins", "closed"));

    std::vector<ShowResult> results;
    second.show(ShowOptions{[&](ShowResult r) { results.push_back(r); }});
    // Five frames reach the 0.1 s after which a video may be skipped. Skipping frees the screen at
    // once, but the result still waits for a frame.
    frames(5);
    second.skip_showing();
    EXPECT_FALSE(second.showing());
    frames(1);
    EXPECT_THAT(results, ElementsAre(ShowResult::Skipped));
}

TEST_F(AdNetworks, AViewDroppedByTheGameIgnoresItsLateAnswer) {
    auto interstitial = primary.create_interstitial("unit");
    interstitial->load(AdRequest{});
    // The answer is due 0.1 s after the load, so the view is gone before it comes. The queue must
    // still empty itself instead of holding an event without a receiver.
    interstitial.reset();
    frames(10);
    EXPECT_EQ(primary.pending_events(), 0u);
}

TEST(AdBehaviourNames, RoundTrip) {
    for (AdBehaviour b : {AdBehaviour::fill, AdBehaviour::no_fill, AdBehaviour::fail,
                          AdBehaviour::skip, AdBehaviour::never_answer})
        EXPECT_EQ(parse_ad_behaviour(behaviour_name(b)), b);
    // Names are matched with their case, so the capitalised form is refused.
    EXPECT_EQ(parse_ad_behaviour("Fill"), std::nullopt);
}

}  // namespace
}  // namespace kw::sdk
