#include <gtest/gtest.h>

#include <filesystem>
#include <sstream>

#include "app/program.hpp"
#include "platform/engine/store/progress_store.hpp"
#include "state/flags.hpp"
#include "state/keys.hpp"
#include "text_count.hpp"

namespace kw::app {
namespace {

using testing::count_of;

constexpr const char* kDelivered =
    "GameControllerExample:HandleNotificationReceived: Welcome_Message";

// The test notification is posted 1 s into the first run and sent 10 s later, when that run has
// ended: the next start of the game delivers it, and the one after that does not again.
TEST(NotificationRuns, AWelcomeDueAfterTheRunEndedComesInTheNextRunOnce) {
    const auto dir = std::filesystem::path(::testing::TempDir()) / "kw_notification_runs";
    std::filesystem::remove_all(dir);
    std::filesystem::create_directories(dir);
    const std::string save = (dir / "progress.db").string();
    const std::string scene =
        std::string(KESTREL_FIXTURE_DIR) + "/services/scenes/Notifications.json";
    auto run = [&](std::vector<std::string> args) {
        state::reset_flags();
        args.insert(args.begin(), {"--headless", "--scene", scene, "--save", save});
        std::ostringstream out;
        std::ostringstream err;
        EXPECT_EQ(run_program(args, out, err), 0) << err.str();
        return out.str();
    };

    const std::string first = run({"--press", "Canvas/PushTest@1", "--seconds", "3"});
    EXPECT_EQ(count_of(first, kDelivered), 0u) << first;
    EXPECT_EQ(engine::ProgressStore(save).get_int(state::keys::kWelcome), 2);

    const std::string second = run({"--seconds", "12"});
    EXPECT_EQ(count_of(second, kDelivered), 1u) << second;
    EXPECT_NE(second.find("[HandleNotificationReceived] Additional Data == null"),
              std::string::npos);

    const std::string third = run({"--seconds", "2"});
    EXPECT_EQ(count_of(third, kDelivered), 0u) << third;
    state::reset_flags();
}

}  // namespace
}  // namespace kw::app
