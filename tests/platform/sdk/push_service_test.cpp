/*
 * Checks the local push service: the text form of send times, delivery when the service's clock
 * reaches them, refusal of faulty notifications, and the log that carries waiting ones over to a
 * later run. The service's clock starts at a given instant and moves on with the engine's frames,
 * so minutes of waiting need no real time. A post is answered and delivered from within frames,
 * not during the call. Later runs are modelled by a second engine and service opened on the same
 * log, each with its own start time.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>

#include "platform/engine/core/engine.hpp"
#include "platform/engine/core/log.hpp"
#include "platform/sdk/push_service.hpp"
#include "platform/sdk/push_time.hpp"

namespace kw::sdk {
namespace {

using namespace std::chrono;
using nlohmann::json;
using ::testing::ElementsAre;
using ::testing::HasSubstr;
using ::testing::IsEmpty;
using ::testing::StartsWith;

// A fixed Wednesday evening in UTC. The written dates in the tests depend on it, weekday included.
const system_clock::time_point kStart = sys_days{year{2026} / 12 / 23} + hours{21};

TEST(SendTime, IsWrittenInEnglishUtcAndReadBack) {
    // One-digit hour, minute and second, so the text shows whether they are padded to two digits.
    const auto when = sys_days{year{2027} / 2 / 28} + hours{7} + minutes{5} + seconds{9};
    EXPECT_EQ(format_send_time(when), "Sunday, 28 February 2027 07:05:09");
    EXPECT_EQ(parse_send_time(format_send_time(when)), when);
    // Fractions of a second are cut off and not rounded: 999 ms still give second 00.
    EXPECT_EQ(format_send_time(kStart + milliseconds{999}), "Wednesday, 23 December 2026 21:00:00");
}

// The impossible dates carry a weekday that fits, so the weekday check cannot be what refuses
// them. 30 February 2027, counted on, would be 2 March, a Tuesday, and the year 6026 has the same
// calendar as 2026. The last two fail on text after the time and on a day of one digit.
TEST(SendTime, RejectsTextsThatAreNotOne) {
    for (const char* bad :
         {"", "Wednesday, 23 December 2026", "Wed, 23 December 2026 21:00:00",
          "Thursday, 23 December 2026 21:00:00",   // wrong weekday
          "Tuesday, 30 February 2027 21:00:00",    // no such day
          "Wednesday, 23 December 2026 24:00:00",  // no such hour
          "Wednesday, 30 December 6026 21:00:00",  // past what the clock holds
          "Wednesday, 01 January 1000 00:00:00",   // before it
          "Wednesday, 23 December 2026 21:00:00 UTC", "Wednesday, 3 December 2026 21:00:00"}) {
        EXPECT_EQ(parse_send_time(bad), std::nullopt) << bad;
    }
}

// A push service on a bare engine with its log in a fresh folder, its clock at kStart.
class Push : public ::testing::Test {
protected:
    void SetUp() override {
        // mkdtemp writes the chosen name over the X's in place, so it needs a buffer it may
        // change, and `pattern` holds the real path afterwards.
        std::string pattern = (std::filesystem::temp_directory_path() / "kw-push-XXXXXX").string();
        ASSERT_NE(mkdtemp(pattern.data()), nullptr);
        dir = pattern;
        PushService::Options options;
        options.start = kStart;
        // The "logs" folder does not exist yet; the service has to create it before it can write.
        push = &engine.add_system(
            std::make_unique<PushService>(engine, dir / "logs" / "notifications.log", options));
        push->start_init("app")
            .handle_notification_received(
                [this](const PushNotification& n) { received.push_back(n.payload.body); })
            .in_focus_displaying(InFocusDisplay::Notification)
            .end_init();
    }
    void TearDown() override { std::filesystem::remove_all(dir); }
    // Steps of 0.02 s make 50 frames a second. Adding 0.5 rounds to the nearest frame, so a
    // product such as 94.999 still gives 95.
    void seconds_of_frames(double s) {
        for (int i = 0; i < static_cast<int>(s * 50 + 0.5); ++i)
            engine.frame(0.02f);
    }
    // A complete notification to this device; tests change single fields of it or only choose its
    // time.
    json welcome(const std::string& send_after) {
        return {{"contents", {{"en", "Hello"}}},
                {"include_player_ids", json::array({"local-device-user"})},
                {"send_after", send_after}};
    }

    std::filesystem::path dir;
    engine::Engine engine;
    PushService* push = nullptr;
    std::vector<std::string> received;
};

TEST_F(Push, DeliversAPostedNotificationAtItsSendTimeAndLogsEachStep) {
    std::vector<json> answers;
    push->post_notification(
        welcome(format_send_time(kStart + seconds{2})),
        [&](const json& a) { answers.push_back(a); }, nullptr);
    // The answer must not come from inside the call, so a caller can finish its own work before
    // the callback runs.
    EXPECT_TRUE(answers.empty());
    engine.frame(0.02f);
    ASSERT_EQ(answers.size(), 1u);
    EXPECT_EQ(answers[0]["recipients"], 1);
    // With the frame before, the clock stands at 1.92 s, just short of the 2 s send time; ten more
    // frames bring it to 2.12 s.
    seconds_of_frames(1.9);
    EXPECT_TRUE(received.empty());
    seconds_of_frames(0.2);
    EXPECT_THAT(received, ElementsAre("Hello"));

    std::ifstream in(push->log_file());
    std::vector<std::string> events;
    // The log holds one JSON object on each line, so it can be read line by line.
    for (std::string line; std::getline(in, line);)
        events.push_back(json::parse(line)["event"]);
    EXPECT_THAT(events, ElementsAre("posted", "received"));
}

// `error` is a part of the message that has to appear, enough to tell which fault was found.
struct BadNotification {
    const char* name;
    json notification;
    const char* error;
};

class RefusedNotifications : public Push, public ::testing::WithParamInterface<BadNotification> {};

TEST_P(RefusedNotifications, AnswerTheFailureNamingTheFault) {
    std::vector<json> failures;
    bool succeeded = false;
    push->post_notification(
        GetParam().notification, [&](const json&) { succeeded = true; },
        [&](const json& e) { failures.push_back(e); });
    // Time passes so that a late success, a second failure or a delivery would be noticed as well.
    seconds_of_frames(1.0);
    EXPECT_FALSE(succeeded);
    ASSERT_EQ(failures.size(), 1u);
    EXPECT_THAT(failures[0]["errors"].dump(), HasSubstr(GetParam().error));
    // A refused notification must leave nothing behind that could still be delivered.
    EXPECT_EQ(push->scheduled(), 0u);
    EXPECT_TRUE(received.empty());
}

// Apart from the one that is no object at all, each case breaks one rule and keeps the fields
// around it valid, so the named fault is the only one to find. "sendafter" without its underscore
// has to be refused: if it were ignored, the notification would lose its send time without a word.
INSTANTIATE_TEST_SUITE_P(
    Structure, RefusedNotifications,
    ::testing::Values(
        BadNotification{"NotAnObject", json::array({1}), "not a JSON object"},
        BadNotification{
            "NoContents", {{"include_player_ids", json::array({"local-device-user"})}}, "contents"},
        BadNotification{"EmptyText",
                        {{"contents", {{"en", ""}}},
                         {"include_player_ids", json::array({"local-device-user"})}},
                        "contents"},
        BadNotification{
            "UnknownPlayer",
            {{"contents", {{"en", "Hi"}}}, {"include_player_ids", json::array({"someone-else"})}},
            "unknown player"},
        BadNotification{"PlayerIdsNotAList",
                        {{"contents", {{"en", "Hi"}}}, {"include_player_ids", "local-device-user"}},
                        "include_player_ids"},
        BadNotification{"BadSendTime",
                        {{"contents", {{"en", "Hi"}}},
                         {"include_player_ids", json::array({"local-device-user"})},
                         {"send_after", "12/23/2026 9:00:10 PM"}},
                        "send_after"},
        BadNotification{"UnknownKey",
                        {{"contents", {{"en", "Hi"}}},
                         {"include_player_ids", json::array({"local-device-user"})},
                         {"sendafter", "x"}},
                        "unknown key"}),
    [](const auto& p) { return std::string(p.param.name); });

// A later start of the game on the same log: its own engine and service, its clock at `start`.
struct LaterRun {
    // Opens the log but does not set up any handler, so a test can look at what was read back
    // before init() is called.
    LaterRun(const std::filesystem::path& log, system_clock::time_point start) {
        PushService::Options options;
        options.start = start;
        push = &engine.add_system(std::make_unique<PushService>(engine, log, options));
    }
    // Kept apart from the constructor because deliveries wait for it. The handler holds `this`, so
    // a run must stay where it was built.
    void init() {
        push->start_init("app")
            .handle_notification_received(
                [this](const PushNotification& n) { received.push_back(n.payload.body); })
            .end_init();
    }
    void seconds_of_frames(double s) {
        for (int i = 0; i < static_cast<int>(s * 50 + 0.5); ++i)
            engine.frame(0.02f);
    }
    engine::Engine engine;
    PushService* push = nullptr;
    std::vector<std::string> received;
};

TEST_F(Push, ANotificationStillWaitingAtExitComesInALaterRunOnceAtItsTime) {
    // Both posts go without callbacks, which the service accepts as null.
    auto post = [&](const char* text, seconds after) {
        json n = welcome(format_send_time(kStart + after));
        n["contents"]["en"] = text;
        push->post_notification(n, nullptr, nullptr);
    };
    post("Soon", seconds{5});
    post("Later", minutes{2});
    seconds_of_frames(1.0);
    EXPECT_THAT(received, IsEmpty());
    const auto log = push->log_file();

    // A minute on: the first is due at start-up, but only the handlers hear it.
    LaterRun second(log, kStart + minutes{1});
    // Both are read back, even the one whose time passed 55 s ago: overdue is not the same as
    // delivered.
    EXPECT_EQ(second.push->scheduled(), 2u);
    second.seconds_of_frames(0.1);
    EXPECT_THAT(second.received, IsEmpty());
    // Only now is there someone to hear it, and the overdue notification arrives on the next
    // frame.
    second.init();
    second.engine.frame(0.02f);
    EXPECT_THAT(second.received, ElementsAre("Soon"));
    // The clock stands at 60.12 s after the start, so 59 s more end at 119.12 s, just before the
    // two minutes; the last second carries it past them.
    second.seconds_of_frames(59.0);
    EXPECT_THAT(second.received, ElementsAre("Soon"));
    second.seconds_of_frames(1.0);
    EXPECT_THAT(second.received, ElementsAre("Soon", "Later"));
    // Its own posts go on numbering after the earlier run's.
    second.push->post_notification(welcome(format_send_time(kStart + minutes{10})), nullptr,
                                   nullptr);
    second.engine.frame(0.02f);

    LaterRun third(log, kStart + minutes{5});
    third.init();
    third.seconds_of_frames(1.0);
    // "Soon" and "Later" are both overdue by this run's clock, but the log says they were
    // received, so they must not come again. Only the post for ten minutes is still waiting.
    EXPECT_THAT(third.received, IsEmpty());
    EXPECT_EQ(third.push->scheduled(), 1u);

    std::ifstream in(log);
    std::vector<std::string> ids;
    for (std::string line; std::getline(in, line);) {
        const json entry = json::parse(line);
        // Received entries are skipped, since they would repeat the ids of the posts they belong
        // to.
        if (entry["event"] == "posted")
            ids.push_back(entry["id"]);
    }
    // Numbering goes on from the log, so an id stays unique over all runs; starting at 1 again
    // would make a new post look like an old one.
    EXPECT_THAT(ids, ElementsAre("local-1", "local-2", "local-3"));
}

// `why` is the beginning of the reason the service gives in brackets, with the number of the
// faulty line.
struct DamagedLog {
    const char* name;
    std::string lines;
    const char* why;
};

class DamagedLogs : public Push, public ::testing::WithParamInterface<DamagedLog> {};

TEST_P(DamagedLogs, AreSetAsideWithOneLineAndTheServiceStartsAfresh) {
    // A folder of its own, away from the log the fixture's service uses.
    const auto log = dir / "later" / "notifications.log";
    std::filesystem::create_directories(log.parent_path());
    // The unnamed stream is closed at the end of this statement, so the text is on disk before the
    // service reads it.
    std::ofstream(log) << GetParam().lines;
    // Has to exist before the service does, because the log is read and the complaint written
    // while the service is being built.
    engine::LogCapture capture;
    LaterRun later(log, kStart + minutes{1});
    ASSERT_EQ(capture.lines().size(), 1u);
    EXPECT_THAT(capture.lines()[0], StartsWith("push service: state file " + log.string() +
                                               " is not valid (" + GetParam().why));
    EXPECT_THAT(capture.lines()[0], HasSubstr("starting afresh"));
    // The damaged file is gone from its path, so the new log does not begin with the faulty lines.
    EXPECT_FALSE(std::filesystem::exists(log));
    EXPECT_EQ(later.push->scheduled(), 0u);
    later.init();
    // The send time equals this run's start, so it is already due and a single frame is enough to
    // deliver it.
    later.push->post_notification(welcome(format_send_time(kStart + minutes{1})), nullptr, nullptr);
    later.engine.frame(0.02f);
    EXPECT_THAT(later.received, ElementsAre("Hello"));
}

constexpr const char* kPosted =
    R"({"event":"posted","id":"local-1","time":"Wednesday, 23 December 2026 21:00:00",)"
    R"("notification":{"contents":{"en":"Hi"},"include_player_ids":["local-device-user"]}})"
    "\n";

// The first two leave the JSON unfinished, one of them in the middle of a word and without a line
// end, as a write cut short would. The next three are valid JSON that lacks something the service
// needs. The last shows that one bad line costs the whole file: the good entry before it is not
// scheduled either.
INSTANTIATE_TEST_SUITE_P(
    Faults, DamagedLogs,
    ::testing::Values(
        DamagedLog{"NotJson", "{\"event\":\"posted\",\n", "line 1: "},
        DamagedLog{"TornLastLine", "{\"event\":\"posted\",\"id\":\"local-1\",\"time\":\"Wednes",
                   "line 1: "},
        DamagedLog{"PostedWithoutTexts",
                   R"({"event":"posted","id":"local-1","time":"Wednesday, 23 December 2026 )"
                   R"(21:00:00","notification":{"contents":{}}})",
                   "line 1: a posted notification without texts"},
        DamagedLog{"BadSendTime",
                   R"({"event":"posted","id":"local-1","time":"Wednesday, 23 December 2026 )"
                   R"(21:00:00","notification":{"contents":{"en":"Hi"},"send_after":"soon"}})",
                   "line 1: \"send_after\" is not a time"},
        DamagedLog{"ReceivedWithoutId",
                   "{\"event\":\"received\",\"time\":\"Wednesday, 23 December 2026 21:00:00\"}",
                   "line 1: no text \"id\""},
        DamagedLog{"SecondLineNotAnObject", std::string(kPosted) + "[1]\n",
                   "line 2: not a JSON object"}),
    [](const auto& p) { return std::string(p.param.name); });

TEST_F(Push, TheDeviceIdentifiersCarryATokenOnlyWhenRegistered) {
    std::vector<std::optional<std::string>> tokens;
    auto ask = [&] {
        push->id_available([&](const std::string& user, const std::optional<std::string>& token) {
            EXPECT_EQ(user, "local-device-user");
            tokens.push_back(token);
        });
    };
    // Asked while registered but answered only after the change below. The token is still there,
    // so the answer is settled when the question is put and not when the callback runs.
    ask();
    push->set_registered(false);
    ask();
    engine.frame(0.02f);
    ASSERT_EQ(tokens.size(), 2u);
    EXPECT_TRUE(tokens[0].has_value());
    EXPECT_FALSE(tokens[1].has_value());
}

}  // namespace
}  // namespace kw::sdk
