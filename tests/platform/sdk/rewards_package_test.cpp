/*
 * Drives a RewardsPackage over a progress database and a JSON state file in the fixture's
 * directory, with a clock that the tests move by hand. Calling start_package() again stands for a
 * restart: engine, store and package are built anew over the same two files, so just what reached
 * the disk carries over. A claim answers at once, while its prize event waits for frame(), whose
 * handlers append the index to daily_claims or timed_claims. The last test uses a ClaimEvent by
 * itself.
 */
#include <gtest/gtest.h>

#include <chrono>
#include <ctime>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "platform/engine/core/log.hpp"
#include "platform/engine/store/progress_store.hpp"
#include "platform/sdk/rewards_package.hpp"
#include "sdk_fixture.hpp"

namespace kw::sdk {
namespace {

using namespace std::chrono_literals;
using std::chrono::system_clock;

// `hour` o'clock local time on day `day` of December 2026.
system_clock::time_point december(int day, int hour = 12) {
    // std::tm counts years from 1900 and months from 0, so 126 and 11 mean December 2026. An isdst
    // of -1 leaves it to mktime to find out whether summer time applies.
    std::tm t{};
    t.tm_year = 126;
    t.tm_mon = 11;
    t.tm_mday = day;
    t.tm_hour = hour;
    t.tm_isdst = -1;
    return system_clock::from_time_t(std::mktime(&t));
}

// With three daily and two timed records, the daily index wraps to 0 after 2 and the timed one
// after 1.
RewardsPackage::Config three_days() {
    RewardsPackage::Config c;
    c.daily = {{"Cash", 100, "a"}, {"Gold", 1, "b"}, {"Medal", 0, "c"}};
    c.timed = {{"Cash", 50, "t0"}, {"Cash", 80, "t1"}};
    c.timed_interval = 10min;
    return c;
}

class Rewards : public testing::GamesServiceTest {
protected:
    std::filesystem::path rewards_file() const { return dir_ / "rewards.json"; }
    // A package on a fresh engine, as in a new run of the program.
    RewardsPackage& start_package() {
        // The old engine goes first, and with it the package built on the old store; only then
        // does emplace() replace that store. References returned by an earlier call are dead from
        // here on.
        engine_ = std::make_unique<engine::Engine>();
        store_.emplace(dir_ / "progress.db");
        // The clock lambda reads the fixture's `now` on each call, so a test moves a running
        // package's time by assigning to it.
        auto& p = engine_->add_system(std::make_unique<RewardsPackage>(
            *store_, rewards_file(), three_days(), [this] { return now; }));
        // The vectors belong to the fixture, not to the package, so they gather claims across
        // restarts.
        p.daily().onClaimPrize().add([this](int day) { daily_claims.push_back(day); });
        p.timed().onClaimPrize().add([this](int index) { timed_claims.push_back(index); });
        return p;
    }
    void frame() { engine_->frame(1.0f / 60.0f); }

    std::unique_ptr<engine::Engine> engine_;
    std::optional<engine::ProgressStore> store_;
    system_clock::time_point now = december(1);
    std::vector<int> daily_claims;
    std::vector<int> timed_claims;
};

TEST_F(Rewards, TheDailyRewardIsClaimableOncePerLocalCalendarDay) {
    RewardsPackage& p = start_package();
    EXPECT_EQ(p.daily().claimable_day(), 0);
    EXPECT_TRUE(p.daily().claim());
    EXPECT_TRUE(daily_claims.empty()) << "the event waits for the end of the frame";
    frame();
    EXPECT_EQ(daily_claims, std::vector<int>{0});

    now = december(1, 23);
    engine::LogCapture log;
    EXPECT_EQ(p.daily().claimable_day(), -1);
    EXPECT_FALSE(p.daily().claim());
    EXPECT_TRUE(log.contains("rewards: today's daily reward is already claimed"));

    // 00:01 on the 2nd is barely twelve hours after the claim at noon: the change of local date
    // counts, not 24 hours gone by.
    now = december(2, 0) + 1min;
    EXPECT_EQ(p.daily().claimable_day(), 1);
}

TEST_F(Rewards, TheCalendarGoesOnDayByDayAndStartsAgainAfterItsLastDay) {
    for (int day = 1; day <= 5; ++day) {
        now = december(day * 2);  // missed days skip nothing
        RewardsPackage& p = start_package();
        ASSERT_TRUE(p.daily().claim()) << day;
        // The event has to be delivered before the next pass replaces the engine, or this claim
        // would be missing from daily_claims.
        frame();
    }
    EXPECT_EQ(daily_claims, (std::vector<int>{0, 1, 2, 0, 1}));
}

TEST_F(Rewards, AClaimIsRememberedByTheNextRun) {
    // Neither run reaches the end of a frame, so a claim has to be on disk by the time claim()
    // returns. The clock stands still too, which leaves the whole 10 minutes, 600 seconds, to
    // wait.
    start_package().daily().claim();
    start_package().timed().claim();
    RewardsPackage& p = start_package();
    EXPECT_EQ(p.daily().claimable_day(), -1);
    EXPECT_DOUBLE_EQ(p.timed().seconds_left(), 600.0);
    EXPECT_EQ(p.state().next_daily, 1);
    EXPECT_EQ(p.state().next_timed, 1);
}

// The state file is written after the store's transaction: a kill in between leaves it a claim
// behind, and the next start goes by the store. A state file ahead of the store (one written
// before the store kept a record) is taken as it is.
TEST_F(Rewards, AStartTakesTheLaterRecordOfTheStoreAndTheStateFile) {
    // Runs as part of the claim's store transaction. It ignores the record's unit, so the 1 Gold
    // of the second day also lands in "cash": 100 + 1 = 101.
    const auto credit = [](engine::StoreTransaction& t, const RewardRecord& r) {
        t.add_int("cash", r.reward);
    };
    ASSERT_TRUE(start_package().daily().claim(credit));
    EXPECT_EQ(store_->get_int(kStoreDailyDay), RewardsPackage::local_day(now));
    EXPECT_EQ(store_->get_int(kStoreDailyNext), 1);
    const std::string day_one = R"({"daily": {"last_day": )" +
                                std::to_string(RewardsPackage::local_day(now)) +
                                R"(, "next": 1}, "timed": {"next": 0}})";
    now = december(2);
    ASSERT_TRUE(start_package().daily().claim(credit));
    EXPECT_EQ(store_->get_int("cash"), 101);

    // Puts back the file as it stood after the first claim, while the store already has the
    // second: claimed today, next index 2.
    write_file(rewards_file(), day_one);
    RewardsPackage& p = start_package();
    EXPECT_EQ(p.daily().claimable_day(), -1);
    EXPECT_EQ(p.state().next_daily, 2);
    EXPECT_EQ(load_rewards_state(rewards_file()), p.state()) << "the file catches up";

    // With the database gone, the state file alone still knows that two days were claimed, so the
    // 3rd offers index 2.
    store_.reset();
    std::filesystem::remove(dir_ / "progress.db");
    now = december(3);
    EXPECT_EQ(start_package().daily().claimable_day(), 2);
}

TEST_F(Rewards, TheTimedRewardsComeInTurnOneIntervalApart) {
    RewardsPackage& p = start_package();
    EXPECT_DOUBLE_EQ(p.timed().seconds_left(), 0.0);
    EXPECT_TRUE(p.timed().claim());
    now += 9min + 59s;
    EXPECT_DOUBLE_EQ(p.timed().seconds_left(), 1.0);
    EXPECT_FALSE(p.timed().claim());
    // The refused claim one second earlier did not restart the interval; otherwise this one would
    // be refused as well.
    now += 1s;
    EXPECT_TRUE(p.timed().claim());
    now += 10min;
    EXPECT_TRUE(p.timed().claim());
    frame();
    EXPECT_EQ(timed_claims, (std::vector<int>{0, 1, 0}));
    EXPECT_TRUE(daily_claims.empty());
}

TEST_F(Rewards, ABadStateFileIsSetAsideAndThePackageStartsAfresh) {
    // Well-formed JSON with a string where a number belongs, so the contents are at fault and not
    // the syntax.
    write_file(rewards_file(), R"({"daily": {"next": "two"}})");
    engine::LogCapture log;
    RewardsPackage& p = start_package();
    EXPECT_EQ(p.daily().claimable_day(), 0);
    ASSERT_EQ(log.lines().size(), 1u);
    EXPECT_NE(log.lines()[0].find("rewards: state file"), std::string::npos) << log.lines()[0];
    // The end of the set-aside file's name is not fixed here, so the directory is searched by
    // prefix.
    bool kept = false;
    for (const auto& entry : std::filesystem::directory_iterator(dir_))
        kept = kept || entry.path().filename().string().starts_with("rewards.json.corrupt-");
    EXPECT_TRUE(kept);
}

TEST_F(Rewards, RecordsAreLookedUpByIndexWithinTheirList) {
    RewardsPackage& p = start_package();
    ASSERT_NE(p.daily().reward(2), nullptr);
    EXPECT_EQ(p.daily().reward(2)->unit, "Medal");
    EXPECT_EQ(p.daily().reward(3), nullptr);
    EXPECT_EQ(p.daily().reward(-1), nullptr);
    EXPECT_EQ(p.timed().reward(1)->reward, 80);
}

TEST(ClaimEvent, AHandlerRemovedWhileTheEventIsRaisedIsNotCalledAfterwards) {
    ClaimEvent event;
    std::vector<int> calls;
    ClaimEvent::Token second = 0;
    event.add([&](int i) {
        calls.push_back(i);
        // `second` is captured by reference because its token exists only after the next add().
        // During raise(3) the second handler is removed before its turn, so 103 never appears;
        // raise(4) removes the same token again, to no effect.
        event.remove(second);
    });
    second = event.add([&](int i) { calls.push_back(100 + i); });
    event.raise(3);
    event.raise(4);
    EXPECT_EQ(calls, (std::vector<int>{3, 4}));
}

}  // namespace
}  // namespace kw::sdk
