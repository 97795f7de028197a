/*
 * Pins down the save record: its defaults, its JSON text, how it reads JSON back, and the reduced
 * copy used for the digest. Most tests start from Progressed(), a record whose members all differ
 * from the defaults, so a member that is lost, reset or overwritten shows up in a plain
 * comparison. Text goes out through ToPrettyJson and comes back through OrderedJson::parse and
 * ReadFrom, which changes a member only when the document holds a usable value for it. The last
 * test covers the single live instance that the static methods manage.
 */
#include <gtest/gtest.h>

#include <clocale>
#include <locale>
#include <string>

#include "framework/SaveData.h"

namespace {

using engine::OrderedJson;

// Runner (4) and neighbor (1) differ on purpose, since the digest copy puts one in place of the
// other. A member added to SaveData needs a value here that is not its default, or the tests below
// cannot notice its loss.
SaveData Progressed() {
    SaveData d;
    d.MusicVolume = 0.7f;
    d.SFXVolume = 0.25f;
    d.HighScore = 1234;
    d.RemoveAds = true;
    d.Level = 12;
    d.Sublevel = 3;
    d.Coins = 560;
    d.CurrentRunner = 4;
    d.CurrentNeighbor = 1;
    d.PlayersData = {PlayerData(true), PlayerData(false)};
    d.TovaniAdsCounter = 7;
    d.TovaniAdsConditionalCounter = 2;
    d.hashOfSaveData = "abc";
    return d;
}

TEST(SaveData, DefaultsAreANewPlayer) {
    const SaveData d;
    EXPECT_EQ(d.MusicVolume, 1.0f);
    EXPECT_EQ(d.SFXVolume, 1.0f);
    EXPECT_EQ(d.Level, 1);
    EXPECT_TRUE(d.PlayersData.empty());
    // One sum covers the seven integer members that start at zero; Level starts at 1 and is
    // checked by itself.
    EXPECT_EQ(d.HighScore + d.Sublevel + d.Coins + d.CurrentRunner + d.CurrentNeighbor + d.TovaniAdsCounter +
                  d.TovaniAdsConditionalCounter,
              0);
    EXPECT_FALSE(d.RemoveAds);
    EXPECT_EQ(d.hashOfSaveData, "");
}

TEST(SaveData, DigestConstructorStoresTheNeighborInBothIndicesAndDropsTheRunner) {
    // The numbers passed are all different, so two swapped parameters would fail. The runner
    // argument 6 appears nowhere in the result: the neighbor's 3 fills both indices.
    const SaveData d(true, 5, 300, {PlayerData(true)}, 8, 9, 2, /*currentRunner=*/6, /*currentNeighbor=*/3, 77);
    EXPECT_TRUE(d.RemoveAds);
    EXPECT_EQ(d.Level, 5);
    EXPECT_EQ(d.Coins, 300);
    EXPECT_EQ(d.PlayersData, std::vector<PlayerData>{PlayerData(true)});
    EXPECT_EQ(d.TovaniAdsCounter, 8);
    EXPECT_EQ(d.TovaniAdsConditionalCounter, 9);
    EXPECT_EQ(d.Sublevel, 2);
    EXPECT_EQ(d.CurrentRunner, 3);
    EXPECT_EQ(d.CurrentNeighbor, 3);
    EXPECT_EQ(d.HighScore, 77);
    EXPECT_EQ(d.MusicVolume, 1.0f);
    EXPECT_EQ(d.SFXVolume, 1.0f);
    EXPECT_EQ(d.hashOfSaveData, "");
}

// For Progressed() the copy has CurrentRunner 1 instead of 4, both volumes at 1.0 and an empty
// digest. Changing only a volume or the runner therefore leaves the copy as it was.
TEST(SaveData, DigestCopyDiffersOnlyInVolumesRunnerAndDigest) {
    const SaveData live = Progressed();
    SaveData expected = live;
    expected.MusicVolume = 1.0f;
    expected.SFXVolume = 1.0f;
    expected.CurrentRunner = live.CurrentNeighbor;
    expected.hashOfSaveData.clear();
    EXPECT_EQ(live.SaveObjectCreator(), expected);
}

// The file format is fixed for good: a change here resets every player's progress.
TEST(SaveData, PrettyFormIsTheFixedOne) {
    // The default record shows two details of the form: a whole volume keeps its fraction ("1.0"),
    // and an empty list stays on one line.
    EXPECT_EQ(SaveData().ToPrettyJson(),
              "{\n"
              "    \"MusicVolume\": 1.0,\n"
              "    \"SFXVolume\": 1.0,\n"
              "    \"HighScore\": 0,\n"
              "    \"RemoveAds\": false,\n"
              "    \"Level\": 1,\n"
              "    \"Sublevel\": 0,\n"
              "    \"Coins\": 0,\n"
              "    \"CurrentRunner\": 0,\n"
              "    \"CurrentNeighbor\": 0,\n"
              "    \"PlayersData\": [],\n"
              "    \"TovaniAdsCounter\": 0,\n"
              "    \"TovaniAdsConditionalCounter\": 0,\n"
              "    \"hashOfSaveData\": \"\"\n"
              "}");
    SaveData d = Progressed();
    // Zero must be written as "0.0", a negative number keeps its sign, and 0.7f comes out as the
    // short "0.7", not as the longer decimal of its exact binary value.
    d.SFXVolume = 0.0f;
    d.Coins = -3;
    EXPECT_EQ(d.ToPrettyJson(),
              "{\n"
              "    \"MusicVolume\": 0.7,\n"
              "    \"SFXVolume\": 0.0,\n"
              "    \"HighScore\": 1234,\n"
              "    \"RemoveAds\": true,\n"
              "    \"Level\": 12,\n"
              "    \"Sublevel\": 3,\n"
              "    \"Coins\": -3,\n"
              "    \"CurrentRunner\": 4,\n"
              "    \"CurrentNeighbor\": 1,\n"
              "    \"PlayersData\": [\n"
              "        {\n"
              "            \"isUnlocked\": true\n"
              "        },\n"
              "        {\n"
              "            \"isUnlocked\": false\n"
              "        }\n"
              "    ],\n"
              "    \"TovaniAdsCounter\": 7,\n"
              "    \"TovaniAdsConditionalCounter\": 2,\n"
              "    \"hashOfSaveData\": \"abc\"\n"
              "}");
}

/// A numeric punctuation with a decimal comma, as many user locales have.
struct DecimalComma : std::numpunct<char> {
    char do_decimal_point() const override { return ','; }
    char do_thousands_sep() const override { return '.'; }
    // The byte 3 groups digits in threes: a stream following this locale would print the high
    // score 1234 as "1.234".
    std::string do_grouping() const override { return "\3"; }
};

TEST(SaveData, PrettyFormDoesNotFollowTheLocale) {
    const std::string expected = Progressed().ToPrettyJson();
    // The locale takes ownership of the facet, so the bare `new` needs no delete. A locale built
    // this way has no name, so making it global leaves the C library's locale alone; that one is
    // tried separately below.
    const std::locale previous = std::locale::global(std::locale(std::locale::classic(), new DecimalComma));
    const std::string underCxxLocale = Progressed().ToPrettyJson();
    std::locale::global(previous);
    EXPECT_EQ(underCxxLocale, expected);

    // The C library's locale too, where a locale with a decimal comma is installed.
    for (const char* name : {"de_DE.UTF-8", "fr_FR.UTF-8", "de_DE", "fr_FR"}) {
        // setlocale returns null for a locale that is not installed. The first one found is
        // enough, and with none installed this part checks nothing.
        if (!std::setlocale(LC_NUMERIC, name)) continue;
        const std::string underCLocale = Progressed().ToPrettyJson();
        // Put back before the comparison, so a failure cannot leave the comma locale on for later
        // tests.
        std::setlocale(LC_NUMERIC, "C");
        EXPECT_EQ(underCLocale, expected) << name;
        break;
    }
}

TEST(SaveData, EveryVolumeSurvivesTheFileExactly) {
    for (int i = 0; i <= 1000; ++i) {
        SaveData d;
        d.MusicVolume = static_cast<float>(i) / 1000.0f;
        SaveData back;
        // The text is parsed as a double and narrowed to float; the comparison has no tolerance,
        // so the written digits must lead back to the very same float.
        back.ReadFrom(OrderedJson::parse(d.ToPrettyJson()));
        ASSERT_EQ(back.MusicVolume, d.MusicVolume) << d.ToJson()["MusicVolume"].dump();
    }
}

TEST(SaveData, ReadingItsOwnJsonGivesTheSameRecord) {
    SaveData back;
    back.ReadFrom(Progressed().ToJson());
    EXPECT_EQ(back, Progressed());
}

TEST(SaveData, MembersAbsentOrOfAnotherTypeKeepTheLiveValues) {
    // Between them the cases cover a wrong type, a fraction for an integer, and integers just
    // outside 32 bits: 3000000000 is above 2147483647, and -2147483649 is one below the minimum. A
    // number is not taken as a bool, nor a bool as a number.
    const char* const cases[] = {
        R"({})",
        R"({"MusicVolume": "loud", "SFXVolume": null, "HighScore": true, "RemoveAds": 1, "Level": "12"})",
        R"({"Sublevel": 1.5, "Coins": 3000000000, "CurrentRunner": [], "CurrentNeighbor": {}})",
        R"({"PlayersData": {"isUnlocked": true}, "TovaniAdsCounter": -2147483649, "hashOfSaveData": 5})",
        R"({"TovaniAdsConditionalCounter": "7", "PlayersData": "none"})",
    };
    for (const char* text : cases) {
        // Starting from progress rather than defaults makes a member that was reset, not kept,
        // fail too.
        SaveData d = Progressed();
        d.ReadFrom(OrderedJson::parse(text));
        EXPECT_EQ(d, Progressed()) << text;
    }
}

TEST(SaveData, NonObjectDocumentsChangeNothing) {
    for (const char* text : {"null", "[1, 2]", "42", "\"SavedGame\"", "true"}) {
        SaveData d = Progressed();
        d.ReadFrom(OrderedJson::parse(text));
        EXPECT_EQ(d, Progressed()) << text;
    }
}

// An out-of-range volume is brought to the nearest end rather than ignored. The integer 1 counts
// as a volume, and 1e300, too large for a float, still ends at 1.0.
TEST(SaveData, VolumesAreClampedIntoTheGainRange) {
    struct Case {
        const char* text;
        float music;
    } const cases[] = {
        {R"({"MusicVolume": 0.5})", 0.5f}, {R"({"MusicVolume": 1})", 1.0f},     {R"({"MusicVolume": 7.5})", 1.0f},
        {R"({"MusicVolume": -2})", 0.0f},  {R"({"MusicVolume": 1e300})", 1.0f}, {R"({"MusicVolume": -1e300})", 0.0f},
    };
    for (const Case& c : cases) {
        SaveData d;
        d.ReadFrom(OrderedJson::parse(c.text));
        EXPECT_EQ(d.MusicVolume, c.music) << c.text;
    }
}

TEST(SaveData, PlayersListIsReplacedWholeAndKeepsIndices) {
    SaveData d = Progressed();
    // The entries 3 and {} become locked players instead of being dropped; otherwise the unlocked
    // player at index 3 would slide to a lower index.
    d.ReadFrom(OrderedJson::parse(R"({"PlayersData": [{"isUnlocked": false}, 3, {}, {"isUnlocked": true}]})"));
    EXPECT_EQ(d.PlayersData,
              (std::vector<PlayerData>{PlayerData(false), PlayerData(false), PlayerData(false), PlayerData(true)}));
    // An empty list is a real value and clears the players, unlike an absent one, which keeps
    // them.
    d.ReadFrom(OrderedJson::parse(R"({"PlayersData": []})"));
    EXPECT_TRUE(d.PlayersData.empty());
}

TEST(SaveData, InstanceIsCreatedReplacedAndCleared) {
    SaveData::ClearInstance();
    EXPECT_EQ(SaveData::Instance(), nullptr);
    SaveData& first = SaveData::CreateInstance();
    EXPECT_EQ(SaveData::Instance(), &first);
    first.Coins = 9;
    // Creating again replaces the record, so the 9 coins are gone; `first` is not used after this
    // call.
    SaveData& second = SaveData::CreateInstance();
    EXPECT_EQ(SaveData::Instance(), &second);
    EXPECT_EQ(second.Coins, 0);
    SaveData::ClearInstance();
    EXPECT_EQ(SaveData::Instance(), nullptr);
}

}  // namespace
