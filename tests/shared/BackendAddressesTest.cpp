/*
 * Pins which backend addresses are taken and what becomes of refused ones. Accept returns the
 * address in its stored form or nothing, and the tests for FromJson and the overrides show the
 * same rule at work on settings and at run time. The overrides change state shared by the whole
 * process, so their test calls Reset before and after.
 */
#include <gtest/gtest.h>

#include "shared/BackendAddresses.h"
#include "support/LogCapture.h"

using TovaniInteractive::Shared::BackendAddresses;

TEST(BackendAddresses, OnlyHttpsOrLoopbackHttpMayCarryTheSignature) {
    struct Case {
        const char* url;
        std::optional<std::string> accepted;
    };
    const Case cases[] = {
        {"https://backend.example.com", "https://backend.example.com"},
        {"https://backend.example.com/", "https://backend.example.com"},
        {"https://backend.example.com/api//", "https://backend.example.com/api"},
        {"http://127.0.0.1:8080", "http://127.0.0.1:8080"},
        {"http://localhost:8080/", "http://localhost:8080"},
        {"http://[::1]:8080", "http://[::1]:8080"},
        {"http://backend.example.com", std::nullopt},
        {"http://192.168.1.10:8080", std::nullopt},
        {"ftp://127.0.0.1", std::nullopt},
        {"backend.example.com", std::nullopt},
        {"", std::nullopt},
    };
    for (const Case& c : cases) EXPECT_EQ(BackendAddresses::Accept(c.url), c.accepted) << c.url;
}

TEST(BackendAddresses, SettingsRefuseAPlainRemoteAddressAndKeepTheDefault) {
    testsupport::LogCapture log;
    const auto a = BackendAddresses::FromJson(engine::Json::parse(
        R"({"BaseURL": "http://backend.example.com", "RegionURL": "http://127.0.0.1:9/getconfig/pubvendors"})"));
    // A refusal costs one member and one log line; the acceptable RegionURL beside it is still
    // taken.
    EXPECT_EQ(a.BaseURL, BackendAddresses{}.BaseURL);
    EXPECT_EQ(a.RegionURL, "http://127.0.0.1:9/getconfig/pubvendors");
    EXPECT_EQ(log.lines.size(), 1u);
    EXPECT_EQ(a.Backend("/lmf/fetchproject.php"), BackendAddresses{}.BaseURL + "/lmf/fetchproject.php");
}

TEST(BackendAddresses, OverridesReplaceOnlyAcceptableAddresses) {
    BackendAddresses::Reset();
    const std::string region = BackendAddresses::Current().RegionURL;  // packaged, or the default
    EXPECT_TRUE(BackendAddresses::OverrideBase("http://127.0.0.1:8181/"));
    EXPECT_FALSE(BackendAddresses::OverrideBase("http://evil.example.com"));
    EXPECT_FALSE(BackendAddresses::OverrideRegion("javascript:alert(1)"));
    // The refused second override leaves the first one in force, without its trailing slash; it
    // does not fall back to the default.
    EXPECT_EQ(BackendAddresses::Current().BaseURL, "http://127.0.0.1:8181");
    EXPECT_EQ(BackendAddresses::Current().RegionURL, region);
    BackendAddresses::Reset();
}
