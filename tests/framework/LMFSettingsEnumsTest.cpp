/*
 * Pins the numbers and spellings of the settings enums, so that renumbering or renaming a listed
 * value fails here. One template helper takes a table of number and name pairs through text and
 * back, and the test feeds it a table per enum.
 */
#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include "framework/FrameworkEnums.h"

using TovaniInteractive::Shared::Parse;

namespace {

template <class E>
void ExpectNames(const std::vector<std::pair<int, std::string>>& expected) {
    for (const auto& [number, name] : expected) {
        SCOPED_TRACE(name);
        const auto value = static_cast<E>(number);
        EXPECT_EQ(ToString(value), name);
        // This asserts because the next line dereferences the optional. A failure leaves the
        // helper alone, so the caller still goes on to the next enum.
        ASSERT_TRUE(Parse<E>(name).has_value());
        EXPECT_EQ(*Parse<E>(name), value);
    }
    EXPECT_FALSE(Parse<E>("").has_value());
    // A number outside the table gives empty text: the five scenes end at 4, so 15 is tried.
    EXPECT_EQ(ToString(static_cast<E>(expected.size() + 10)), "");
}

}  // namespace

TEST(LMFSettingsEnums, NamesAndNumbers) {
    ExpectNames<Scenes>(
        {{0, "SplashScreen"}, {1, "MainMenu"}, {2, "LoadingScreen"}, {3, "PlayerSelection"}, {4, "GamePlay"}});
    ExpectNames<GameMode>({{0, "LevelMode"}, {1, "SurvivalMode"}});
    ExpectNames<SoundType>({{0, "GameSplash"},
                            {1, "MenusMusic"},
                            {2, "GamePlayMusic"},
                            {3, "LevelComplete"},
                            {4, "LevelFailed"},
                            {5, "ButtonPressed"},
                            {6, "CountDown"},
                            {7, "VirtualItemPurchased"},
                            {8, "CurrencyItemPurchase"}});
    ExpectNames<ItemPurchaseTypes>(
        {{0, "None"}, {1, "LevelBased"}, {2, "VirtualItem"}, {3, "CurrencyItem"}, {4, "VirtualOrCurrencyItem"}});
    ExpectNames<CurrencyTypes>({{0, "Coins"}, {1, "Other"}});
    ExpectNames<RewardMultipliers>({{0, "Level"}, {1, "Score"}});
    ExpectNames<CampaignType>(
        {{0, "LocalCampaign"}, {1, "BrandCampaign"}, {2, "CategoryCampaign"}, {3, "UniversalCampaign"}});
    // Parsing is case-sensitive, since "GamePlay" is accepted above.
    EXPECT_FALSE(Parse<Scenes>("gameplay").has_value());
}
