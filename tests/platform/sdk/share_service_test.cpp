/*
 * Checks which addresses ShareService accepts and which it refuses, judged by the return value,
 * the remembered link and the log line that either outcome leaves.
 */
#include <gtest/gtest.h>

#include "platform/engine/core/log.hpp"
#include "platform/sdk/share_service.hpp"

namespace kw::sdk {
namespace {

// `accepted` decides all three expectations: the result of open_url, the remembered link and how
// the log line begins.
struct LinkCase {
    const char* url;
    bool accepted;
};

class WebLinks : public ::testing::TestWithParam<LinkCase> {};

TEST_P(WebLinks, OnlyPlainHttpAddressesReachTheUrlHandler) {
    ShareService share;
    engine::LogCapture log;
    EXPECT_EQ(share.open_url(GetParam().url), GetParam().accepted);
    // Each case has its own service, so after a refusal the link is still empty.
    EXPECT_EQ(share.last_link(), GetParam().accepted ? GetParam().url : "");
    ASSERT_EQ(log.lines().size(), 1u);
    EXPECT_EQ(log.lines()[0].starts_with("share: opening "), GetParam().accepted) << log.lines()[0];
}

// Both web schemes pass; a scheme with no host, other schemes, a space, a line break and an empty
// string do not.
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
    // The refusal is logged with the address in quotes, and the title is left out of it.
    EXPECT_FALSE(share.share("Kestrelwatch", "ftp://x"));
    ASSERT_EQ(log.lines().size(), 2u);
    EXPECT_EQ(log.lines()[0], "share: Kestrelwatch https://kestrelwatch.example/store");
    EXPECT_EQ(log.lines()[1], "share: refused to share \"ftp://x\": not a web address");
}

}  // namespace
}  // namespace kw::sdk
