/*
 * Loads the product catalogue and the sandbox settings, both from the packaged resources and from
 * small JSON texts, and checks which values are taken and which are refused. Refused input does
 * not stop a load: a default or an empty place is kept and a warning is logged. The tests
 * therefore compare the number of warnings along with the values.
 */
#include <gtest/gtest.h>

#include "platform/resources/Resources.h"
#include "platform/sdk/native/ProductCatalogue.h"
#include "platform/sdk/native/SandboxConfig.h"
#include "support/LogCapture.h"

namespace {

using namespace engine::native;
using engine::Json;

class SandboxConfigTest : public ::testing::Test {
protected:
    // Both Load functions read packaged resources, so the root has to be set before a test body
    // runs.
    void SetUp() override { engine::Resources::SetRoot(TILECHASE_RESOURCES); }
    std::size_t Warnings() const {
        std::size_t n = 0;
        // The comparison counts as 1 or 0, so the sum is the number of warnings logged so far in
        // this test.
        for (const auto& l : log.lines) n += l.level == engine::LogLevel::Warning;
        return n;
    }
    testsupport::LogCapture log;
};

TEST_F(SandboxConfigTest, ThePackagedCatalogueHasRemoveAdsFirstThenCoinPacksThenCharacters) {
    const auto catalogue = ProductCatalogue::Load();
    const auto& p = catalogue.products();
    ASSERT_GE(p.size(), 3u);
    EXPECT_EQ(Warnings(), 0u);
    EXPECT_EQ(p[0].name, "Remove Ads");
    EXPECT_FALSE(p[0].consumable);
    // The walk starts behind remove-ads and stops at the first product that is not consumable.
    // Ending at 2 or more proves at least one coin pack, and ending before the size proves at
    // least one character.
    std::size_t i = 1;
    while (i < p.size() && p[i].consumable) ++i;
    EXPECT_GE(i, 2u) << "coin packs follow remove-ads";
    EXPECT_LT(i, p.size()) << "character products follow the coin packs";
    for (; i < p.size(); ++i) EXPECT_FALSE(p[i].consumable) << p[i].identifier;
    for (const auto& product : p) {
        EXPECT_FALSE(product.identifier.empty());
        EXPECT_FALSE(product.priceText.empty()) << product.identifier;
    }
}

TEST_F(SandboxConfigTest, ARefusedCatalogueEntryKeepsItsPlaceSoLaterIndicesHold) {
    // Entries 1 to 4 are refused for a space, a wrong type, a repeated identifier and a missing
    // one. Each leaves an empty product behind, so "b" stays at index 5.
    const Json j = Json::parse(R"({"products": [
        {"identifier": "a", "price": "$1"},
        {"identifier": "has space"},
        "not an object",
        {"identifier": "a"},
        {"name": "no identifier"},
        {"identifier": "b", "name": 7, "consumable": "yes", "price": "$0.99"}]})");
    const auto catalogue = ProductCatalogue::FromJson(j, "test");
    ASSERT_EQ(catalogue.products().size(), 6u);
    for (std::size_t i = 1; i <= 4; ++i) EXPECT_EQ(catalogue.products()[i].identifier, "") << i;
    const BillingProduct& b = catalogue.products()[5];
    EXPECT_EQ(b.identifier, "b");
    EXPECT_EQ(b.name, "b");      // a name of the wrong type keeps the default
    EXPECT_FALSE(b.consumable);  // so does the flag
    EXPECT_EQ(b.priceText, "$0.99");
    EXPECT_EQ(catalogue.IndexOf("b"), 5u);
    // The empty places must not be found by searching for an empty identifier.
    EXPECT_EQ(catalogue.Find(""), nullptr);
    // Four refused entries and the two wrongly typed fields of "b" give six warnings.
    EXPECT_EQ(Warnings(), 6u);
}

TEST_F(SandboxConfigTest, ACatalogueWithoutAProductListListsNothing) {
    // A wrong type at the top, a "products" value that is not a list and a missing key all end in
    // an empty catalogue and not in an exception.
    for (const char* text : {R"([])", R"({"products": {}})", R"("x")", R"({})"}) {
        SCOPED_TRACE(text);
        EXPECT_TRUE(ProductCatalogue::FromJson(Json::parse(text), "test").products().empty());
    }
}

TEST_F(SandboxConfigTest, GoodValuesAreTaken) {
    const auto c = SandboxConfig::FromJson(Json::parse(R"({"purchaseOutcome": "SLOW", "slowApprovalSeconds": 0.5,
        "restoreFails": true, "shareResult": "closed", "alertAnswer": "Ok", "reviewAnswer": "Rate",
        "desktopNotifications": false, "productCatalogue": "sandbox/other_products"})"),
                                           "test");
    // The outcome was written as "SLOW", so the names are matched without regard to case.
    EXPECT_EQ(c.purchaseOutcome, PurchaseOutcome::SlowApproval);
    EXPECT_EQ(c.slowApprovalSeconds, 0.5);
    EXPECT_TRUE(c.restoreFails);
    EXPECT_EQ(c.shareResult, ShareResult::Closed);
    EXPECT_EQ(c.alertAnswer, "Ok");
    EXPECT_EQ(c.reviewAnswer, "Rate");
    EXPECT_FALSE(c.desktopNotifications);
    EXPECT_EQ(c.productCatalogue, "sandbox/other_products");
    EXPECT_EQ(Warnings(), 0u);
}

TEST_F(SandboxConfigTest, BadValuesAreRefusedWithAWarningAndKeepTheirDefaults) {
    // These are the built-in defaults and not the packaged settings, because FromJson starts from
    // them.
    const SandboxConfig defaults;
    // Each text holds exactly one bad value, which is why exactly one more warning is expected.
    // The catalogue paths are refused for a parent step, a leading slash and an empty part.
    const char* cases[] = {
        R"({"purchaseOutcome": "maybe"})",
        R"({"purchaseOutcome": 1})",
        R"({"slowApprovalSeconds": -1})",
        R"({"slowApprovalSeconds": 1e9})",
        R"({"slowApprovalSeconds": "5"})",
        R"({"restoreFails": "no"})",
        R"({"shareResult": "shared"})",
        R"({"alertAnswer": "line\nbreak"})",
        R"({"productCatalogue": "../../etc/passwd"})",
        R"({"productCatalogue": "/etc/passwd"})",
        R"({"productCatalogue": "sandbox//products"})",
        R"({"leaderboards": {"globalId": "x"}})",
        R"({"leaderboards": [{"platformId": "only"}]})",
    };
    for (const char* text : cases) {
        SCOPED_TRACE(text);
        // The log grows over the whole loop, so each case is measured against the count before it.
        const std::size_t before = Warnings();
        const auto c = SandboxConfig::FromJson(Json::parse(text), "test");
        EXPECT_EQ(Warnings(), before + 1);
        EXPECT_EQ(c.purchaseOutcome, defaults.purchaseOutcome);
        EXPECT_EQ(c.slowApprovalSeconds, defaults.slowApprovalSeconds);
        EXPECT_EQ(c.restoreFails, defaults.restoreFails);
        EXPECT_EQ(c.shareResult, defaults.shareResult);
        EXPECT_EQ(c.alertAnswer, defaults.alertAnswer);
        EXPECT_EQ(c.productCatalogue, defaults.productCatalogue);
        EXPECT_TRUE(c.leaderboards.empty());
    }
}

TEST_F(SandboxConfigTest, ThePackagedSettingsLoadCleanly) {
    const auto c = SandboxConfig::Load();
    EXPECT_EQ(Warnings(), 0u);
    // The packaged settings must name the same catalogue path that ProductCatalogue declares as
    // its own.
    EXPECT_EQ(c.productCatalogue, ProductCatalogue::kResourcePath);
    EXPECT_FALSE(c.leaderboards.empty());
}

}  // namespace
