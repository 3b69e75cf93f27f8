#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>

#include "app/game_setup.hpp"
#include "platform/engine/store/progress_store.hpp"
#include "platform/engine/store/store_system.hpp"
#include "services/ads_manager.hpp"
#include "state/flags.hpp"
#include "state/keys.hpp"

namespace kw::app {
namespace {

constexpr float kFrame = 1.0f / 60.0f;
const std::filesystem::path kBootScene =
    std::filesystem::path(KESTREL_FIXTURE_DIR) / "services" / "scenes" / "Boot.json";

struct KillCase {
    const char* name;
    // Which network shows the video: the second when it fills, else the primary.
    sdk::AdBehaviour second;
    // Frames after the free-cash request at which the process is killed (the video plays 5 s,
    // 300 frames).
    int kill_after;
    // -1: either is fine (the frame of the reward itself).
    int expected_cash;
};

class RewardKill : public ::testing::TestWithParam<KillCase> {
protected:
    void SetUp() override {
        dir = std::filesystem::path(::testing::TempDir()) /
              ("kw_kill_" + std::string(GetParam().name));
        std::filesystem::remove_all(dir);
        std::filesystem::create_directories(dir);
    }
    std::filesystem::path dir;
};

// The child plays the menu's part: it chooses cash, asks for the video and is killed while or
// after it plays. It never returns.
[[noreturn]] void play_and_die(const std::filesystem::path& save, const KillCase& c) {
    state::reset_flags();
    auto engine = make_engine(1, save, sdk::GamesServiceBehaviour::succeed,
                              sdk::AdScripts{sdk::AdBehaviour::fill, c.second});
    engine->load_scene_now(kBootScene.string());
    for (int i = 0; i < 120; ++i)
        engine->frame(kFrame);
    state::flags.cash = true;
    services::AdsManager::Instance(*engine)->Secondary_PrimaryRewardedVideoAd();
    for (int i = 0; i < c.kill_after; ++i)
        engine->frame(kFrame);
    ::kill(::getpid(), SIGKILL);
    _exit(3);
}

TEST_P(RewardKill, PaysNothingOrOnceWhateverTheMomentOfTheKill) {
    const KillCase& c = GetParam();
    const auto save = dir / "progress.db";
    const pid_t child = ::fork();
    ASSERT_GE(child, 0);
    if (child == 0)
        play_and_die(save, c);
    int status = 0;
    ASSERT_EQ(::waitpid(child, &status, 0), child);
    ASSERT_TRUE(WIFSIGNALED(status)) << "the child ended by itself";

    auto store = engine::ProgressStore::read_existing(save);
    ASSERT_TRUE(store.has_value());
    const std::int64_t cash = store->get_int(state::keys::kTotalScore);
    if (c.expected_cash >= 0)
        EXPECT_EQ(cash, c.expected_cash);
    else
        EXPECT_TRUE(cash == 0 || cash == 500) << cash;
    store.reset();

    // The next start of the game neither pays again nor pays what the kill cut off.
    state::reset_flags();
    auto engine = make_engine(1, save);
    engine->load_scene_now(kBootScene.string());
    for (int i = 0; i < 600; ++i)
        engine->frame(kFrame);
    EXPECT_EQ(engine::progress_store(*engine).get_int(state::keys::kTotalScore), cash);
    state::reset_flags();
}

INSTANTIATE_TEST_SUITE_P(
    Moments, RewardKill,
    ::testing::Values(KillCase{"SecondAtOnce", sdk::AdBehaviour::fill, 0, 0},
                      KillCase{"SecondMidVideo", sdk::AdBehaviour::fill, 150, 0},
                      KillCase{"SecondAtTheEnd", sdk::AdBehaviour::fill, 301, -1},
                      KillCase{"SecondAfter", sdk::AdBehaviour::fill, 330, 500},
                      KillCase{"PrimaryMidVideo", sdk::AdBehaviour::no_fill, 150, 0},
                      KillCase{"PrimaryAtTheEnd", sdk::AdBehaviour::no_fill, 301, -1},
                      KillCase{"PrimaryAfter", sdk::AdBehaviour::no_fill, 330, 500}),
    [](const auto& p) { return std::string(p.param.name); });

}  // namespace
}  // namespace kw::app
