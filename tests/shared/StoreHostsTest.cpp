/*
 * Checks which store host names are valid and that settings can replace the defaults with valid
 * ones alone.
 */
#include <gtest/gtest.h>

#include "shared/StoreHosts.h"
#include "support/LogCapture.h"

using TovaniInteractive::Shared::StoreHosts;

TEST(StoreHosts, HostNameCheck) {
    for (const char* ok : {"play.google.com", "apps.apple.com", "localhost:8080", "a-b.example"})
        EXPECT_TRUE(StoreHosts::IsValidHost(ok)) << ok;
    // A host may carry a port, but not an empty one, a second one or one of six digits. Characters
    // that would start a path, query, fragment or user part are refused, as is a leading dot or
    // hyphen.
    for (const char* bad : {"", "evil.com/path", "a@b.com", "play.google.com?x", "host name", "-x.com", ".x.com",
                            "host:", "host:123456", "host:80:80", "x.com#", ":80"})
        EXPECT_FALSE(StoreHosts::IsValidHost(bad)) << bad;
}

TEST(StoreHosts, FromJsonTakesValidMembersOnly) {
    testsupport::LogCapture log;
    const auto hosts = StoreHosts::FromJson(
        engine::Json::parse(R"({"GooglePlay": "play.example", "AppleAppStore": "evil.com/x?", "AmazonAppstore": 5})"));
    EXPECT_EQ(hosts.GooglePlay, "play.example");
    EXPECT_EQ(hosts.AppleAppStore, StoreHosts{}.AppleAppStore);
    EXPECT_EQ(hosts.AmazonAppstore, StoreHosts{}.AmazonAppstore);
    // Two members keep their defaults here, yet one line is logged.
    EXPECT_EQ(log.lines.size(), 1u);
    EXPECT_EQ(StoreHosts::FromJson(engine::Json::array()).GooglePlay, "play.google.com");
}
