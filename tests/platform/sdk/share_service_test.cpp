#include <gtest/gtest.h>

#include <chrono>
#include <string>
#include <thread>
#include <vector>

#include "fake_desktop.hpp"
#include "platform/engine/core/log.hpp"
#include "platform/sdk/share_service.hpp"

namespace kw::sdk {
namespace {

struct LinkCase {
    const char* url;
    bool accepted;
};

class WebLinks : public ::testing::TestWithParam<LinkCase> {};

// A refused address leaves last_link() empty, and either outcome logs exactly one line; only an
// accepted one begins with "share: opening ".
TEST_P(WebLinks, OnlyPlainHttpAddressesReachTheUrlHandler) {
    ShareService share;
    engine::LogCapture log;
    EXPECT_EQ(share.open_url(GetParam().url), GetParam().accepted);
    EXPECT_EQ(share.last_link(), GetParam().accepted ? GetParam().url : "");
    ASSERT_EQ(log.lines().size(), 1u);
    EXPECT_EQ(log.lines()[0].starts_with("share: opening "), GetParam().accepted) << log.lines()[0];
}

// The refused rows are a scheme with no host, two schemes other than http and https, a space and a
// line break inside an address, and an empty string.
INSTANTIATE_TEST_SUITE_P(
    Table, WebLinks,
    ::testing::Values(LinkCase{"https://kestrelwatch.example/store", true},
                      LinkCase{"http://example.org/a?b=c", true}, LinkCase{"https://", false},
                      LinkCase{"file:///etc/passwd", false}, LinkCase{"javascript:alert(1)", false},
                      LinkCase{"https://a.example/x y", false},
                      LinkCase{"https://a.example/\n--flag", false}, LinkCase{"", false}));

TEST(ShareService, SharingHeadlessIsALogLineWithTitleAndLink) {
    ShareService share;
    engine::LogCapture log;
    EXPECT_TRUE(share.share("Kestrelwatch", "https://kestrelwatch.example/store"));
    EXPECT_FALSE(share.share("Kestrelwatch", "ftp://x"));
    ASSERT_EQ(log.lines().size(), 2u);
    EXPECT_EQ(log.lines()[0], "share: Kestrelwatch https://kestrelwatch.example/store");
    EXPECT_EQ(log.lines()[1], "share: refused to share \"ftp://x\": not a web address");
}

// The desktop's URL handler as it starts and ends: what open_url answers, the lines logged at
// once, and the line logged once the handler has ended.
struct HandlerCase {
    // Becomes the end of the test's name through the lambda below the table, so it must be unique
    // and made of letters, digits or underscores.
    const char* name;
    const char* handler;  // what "xdg-open" runs; empty: there is none
    // True as soon as the handler could be launched, even if it fails later, as in the "Failing"
    // row.
    bool started;
    const char* log;
    const char* failure;  // empty: none
};

class UrlHandler : public ::testing::TestWithParam<HandlerCase> {};

TEST_P(UrlHandler, OnlyAHandlerThatStartsAndSucceedsCountsAsOpened) {
    const HandlerCase& c = GetParam();
    const std::string url = "https://kestrelwatch.example/store";
    // Set up before open_url() looks for xdg-open, and declared before `share` so that it outlives
    // it.
    testing::FakeDesktop desktop(c.handler);
    ShareService share;
    std::vector<std::string> failed;
    share.on_handler_failed = [&](const std::string& u) { failed.push_back(u); };
    engine::LogCapture log;
    EXPECT_EQ(share.open_url(url), c.started);
    EXPECT_EQ(log.lines(), std::vector<std::string>{c.log});
    // Drops the line logged at once, so that the checks below see just what the handler's end
    // adds.
    log.clear();
    // A handler ends in its own time, so the loop polls every 5 ms; the deadline turns one that
    // never ends into a failed check instead of a hang.
    const auto give_up = std::chrono::steady_clock::now() + std::chrono::seconds(5);
    while (share.running_handlers() > 0 && std::chrono::steady_clock::now() < give_up) {
        share.end_of_frame();
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    EXPECT_EQ(share.running_handlers(), 0u);
    // The "Missing" row lands here too: a handler that cannot start is told by the false result
    // and the first log line, not by on_handler_failed.
    if (*c.failure == '\0') {
        EXPECT_EQ(log.lines(), std::vector<std::string>{});
        EXPECT_TRUE(failed.empty());
    } else {
        EXPECT_EQ(log.lines(), std::vector<std::string>{c.failure});
        EXPECT_EQ(failed, std::vector<std::string>{url});
    }
}

INSTANTIATE_TEST_SUITE_P(
    Table, UrlHandler,
    ::testing::Values(
        HandlerCase{"Missing", "", false,
                    "share: cannot open https://kestrelwatch.example/store: cannot start "
                    "xdg-open: No such file or directory",
                    ""},
        HandlerCase{"Failing", "/bin/false", true,
                    "share: opening https://kestrelwatch.example/store",
                    "share: cannot open https://kestrelwatch.example/store: the URL handler "
                    "failed (exit status 1)"},
        HandlerCase{"Working", "/bin/true", true,
                    "share: opening https://kestrelwatch.example/store", ""}),
    [](const auto& p) { return std::string(p.param.name); });

}  // namespace
}  // namespace kw::sdk
