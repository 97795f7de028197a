/*
 * Pins the number and the wire name of the shared enumerators, in both directions. ExpectNames
 * casts each expected number to the enum, compares its ToString, then parses the name and expects
 * the same value back. A second test covers what lies outside the tables: unknown names parse to
 * nothing and unknown numbers print as an empty string.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "shared/SharedEnums.h"
#include "shared/SharedUtils.h"

using namespace TovaniInteractive::Shared;

namespace {

/// Every enumerator's number and wire name, and that the name parses back to it.
template <class E>
void ExpectNames(const std::vector<std::pair<int, std::string>>& expected) {
    for (const auto& [number, name] : expected) {
        SCOPED_TRACE(name);
        // Starting from the number and not from the enumerator makes a reordering fail here: if
        // Apple and Google changed places, 0 would no longer print as "Google".
        const auto value = static_cast<E>(number);
        EXPECT_EQ(ToString(value), name);
        const auto parsed = Parse<E>(name);
        // Stops before an empty optional is dereferenced. ASSERT returns from this function alone,
        // so the remaining pairs of this enum are skipped but the other enums are still checked.
        ASSERT_TRUE(parsed.has_value());
        EXPECT_EQ(*parsed, value);
    }
}

}  // namespace

// Just the listed pairs are checked, so a new enumerator goes unnoticed until its pair is added
// here.
TEST(SharedEnums, WireNamesAndNumbers) {
    ExpectNames<Orientation>({{0, "Landscape"}, {1, "Portrait"}});
    ExpectNames<Brands>({{0, "PulsarGames"}, {1, "EmberlineStudio"}, {2, "Greyquill"}, {3, "NorthpawGames"}});
    ExpectNames<Platforms>({{0, "Google"}, {1, "Apple"}, {2, "Amazon"}, {3, "UDP"}});
    ExpectNames<ProjectCategory>({{0, "Action"},
                                  {1, "Adventure"},
                                  {2, "Arcade"},
                                  {3, "Board"},
                                  {4, "Card"},
                                  {5, "Casino"},
                                  {6, "Casual"},
                                  {7, "Education"},
                                  {8, "Music"},
                                  {9, "Puzzle"},
                                  {10, "Racing"},
                                  {11, "RolePlaying"},
                                  {12, "Simulation"},
                                  {13, "Sports"},
                                  {14, "Strategy"},
                                  {15, "Trivia"},
                                  {16, "Word"}});
    ExpectNames<PlacementTypes>({{0, "Network"}, {1, "CrossPromo"}, {2, "Both"}});
    ExpectNames<PlacementNames>({{0, "MainMenu"},
                                 {1, "LevelSelection"},
                                 {2, "PlayerSelection"},
                                 {3, "LoadingScreen"},
                                 {4, "PauseScreen"},
                                 {5, "GamePlayInterstitial"},
                                 {6, "LevelFailed"}});
    // Counts from 1 and spells its names in capitals, unlike the other enums in this test.
    ExpectNames<AdTypes>(
        {{1, "ICON"}, {2, "INTERSTITIAL"}, {3, "NATIVE"}, {4, "VIDEO"}, {5, "BANNER"}, {6, "REWARDED"}});
    // "Icon" is a name here while AdTypes has "ICON", so the two are not interchangeable as text.
    ExpectNames<SharedUtils::SyncTypes>({{0, "Project"},
                                         {1, "Icon"},
                                         {2, "Interstitial"},
                                         {3, "Placements"},
                                         {4, "IdFetch"},
                                         {5, "NetworkData"},
                                         {6, "Video"},
                                         {7, "CPId"}});
}

TEST(SharedEnums, UnknownNamesAndValues) {
    EXPECT_FALSE(Parse<Platforms>("google").has_value()) << "names are case-sensitive";
    EXPECT_FALSE(Parse<Platforms>("").has_value());
    // Names must match exactly; surrounding blanks are not trimmed.
    EXPECT_FALSE(Parse<Platforms>("Google ").has_value());
    EXPECT_FALSE(Parse<AdTypes>("Icon").has_value());
    EXPECT_EQ(ToString(static_cast<AdTypes>(0)), "") << "AdTypes has no 0";
    // The last brand is 3, so 4 is the first number past the end.
    EXPECT_EQ(ToString(static_cast<Brands>(4)), "");
}
