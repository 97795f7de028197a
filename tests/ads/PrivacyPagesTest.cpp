/*
 * Gives the parser one JSON object holding a plain host, a host with a path, a number and a host
 * with a port, then checks the page address each brand ends up with.
 */
#include <gtest/gtest.h>

#include "ads/PrivacyPages.h"
#include "support/LogCapture.h"

using TovaniInteractive::Shared::Brands;

TEST(PrivacyPages, EachBrandHasItsPageAndOnlyHostNamesAreTaken) {
    testsupport::LogCapture log;
    const PrivacyPages pages = PrivacyPages::FromJson(engine::Json::parse(
        R"({"PulsarGames": "pulsar.example", "EmberlineStudio": "evil.example/x?", "Greyquill": 7,
            "NorthpawGames": "localhost:8080"})"));
    struct Case {
        Brands brand;
        std::string page;
    };
    // A refused value leaves that brand on the host of a default-constructed PrivacyPages, so
    // these rows read the default instead of repeating it.
    const Case cases[] = {
        {Brands::PulsarGames, "https://pulsar.example/privacy.html"},
        {Brands::EmberlineStudio, "https://" + PrivacyPages{}.EmberlineStudio + "/privacy.html"},
        {Brands::Greyquill, "https://" + PrivacyPages{}.Greyquill + "/privacy.html"},
        {Brands::NorthpawGames, "https://localhost:8080/privacy.html"},
    };
    for (const Case& c : cases) EXPECT_EQ(pages.PageOf(c.brand), c.page) << static_cast<int>(c.brand);
    EXPECT_EQ(log.lines.size(), 1u);  // the path-carrying value; a number is simply skipped
    // Values outside the listed brands must give an empty optional.
    EXPECT_FALSE(pages.PageOf(static_cast<Brands>(4)).has_value());
    EXPECT_FALSE(pages.PageOf(static_cast<Brands>(-1)).has_value());
}
