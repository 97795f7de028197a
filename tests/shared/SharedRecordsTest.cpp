/*
 * Checks the sync records and their JSON form: constructor defaults, the exact text written, a
 * round trip, and reading of faulty input. A ProjectMeta holds a check list and an optional list
 * of ads, and an absent ad list is kept distinct from an empty one.
 */
#include <gtest/gtest.h>

#include "shared/AdComplete.h"
#include "shared/ProjectComplete.h"
#include "shared/ProjectMeta.h"

using namespace TovaniInteractive::Shared;

TEST(SharedRecords, ConstructionDefaults) {
    const ProjectMeta shortForm(5, "1.0");
    EXPECT_EQ(shortForm.ProjectId, 5);
    EXPECT_EQ(shortForm.ProjectVersion, "1.0");
    EXPECT_TRUE(shortForm.CheckList.empty());
    // No value at all, whereas CheckList is a list that happens to be empty.
    EXPECT_FALSE(shortForm.AdCompleted.has_value());

    const AdComplete ad("Google", "Icon", true);
    EXPECT_EQ(ad.Platform, "Google");
    EXPECT_EQ(ad.SyncType, "Icon");
    EXPECT_TRUE(ad.IsSynced);
    EXPECT_EQ(ad.SyncCounter, 0);
    EXPECT_TRUE(ad.FileName.empty());
}

TEST(SharedRecords, JsonMembersInFieldOrder) {
    AdComplete ad("Apple", "Video", false);
    ad.SyncCounter = 2;
    ad.FileName = {"v.mp4"};
    const ProjectMeta meta(9, "3.1", {ProjectComplete("Google", "Project", true)}, {ad});
    // Comparing the dumped text, not parsed objects, makes the order of members part of the check.
    EXPECT_EQ(
        meta.ToJson().dump(),
        R"({"ProjectId":9,"ProjectVersion":"3.1",)"
        R"("CheckList":[{"Platform":"Google","SyncType":"Project","IsSynced":true}],)"
        R"("AdCompleted":[{"Platform":"Apple","SyncType":"Video","IsSynced":false,"SyncCounter":2,"FileName":["v.mp4"]}]})");
    // An empty CheckList is written as [], but an absent AdCompleted leaves its key out.
    EXPECT_EQ(ProjectMeta(1, "v").ToJson().dump(), R"({"ProjectId":1,"ProjectVersion":"v","CheckList":[]})");
}

TEST(SharedRecords, RoundTrip) {
    AdComplete ad("Amazon", "Interstitial", true);
    ad.SyncCounter = 4;
    ad.FileName = {"a.png", "b.png"};
    const ProjectMeta meta(3, "0.9", {ProjectComplete("Amazon", "Placements", false)}, {ad});
    const auto back = ProjectMeta::FromJson(engine::Json::parse(meta.ToJson().dump()));
    // Comparing the JSON forms covers the nested lists too, without needing equality on the
    // records.
    EXPECT_EQ(back.ToJson(), meta.ToJson());
}

TEST(SharedRecords, MembersAbsentOrOfTheWrongTypeKeepDefaults) {
    // Nothing is converted: the text "12" leaves ProjectId at 0 and 1.5 leaves SyncCounter at 0.
    // In lists, an element of the wrong type is dropped, so 7 vanishes and "x", 2, "y" becomes x,
    // y. An object with one bad member stays, with that member at its default.
    const auto meta = ProjectMeta::FromJson(engine::Json::parse(
        R"({"ProjectId": "12", "CheckList": [{"Platform": 3, "SyncType": "Icon"}, 7],
            "AdCompleted": [{"SyncCounter": 1.5, "FileName": ["x", 2, "y"]}]})"));
    EXPECT_EQ(meta.ProjectId, 0);
    EXPECT_EQ(meta.ProjectVersion, "");
    ASSERT_EQ(meta.CheckList.size(), 1u);
    EXPECT_EQ(meta.CheckList[0].Platform, "");
    EXPECT_EQ(meta.CheckList[0].SyncType, "Icon");
    EXPECT_FALSE(meta.CheckList[0].IsSynced);
    ASSERT_TRUE(meta.AdCompleted.has_value());
    ASSERT_EQ(meta.AdCompleted->size(), 1u);
    EXPECT_EQ((*meta.AdCompleted)[0].SyncCounter, 0);
    EXPECT_EQ((*meta.AdCompleted)[0].FileName, (std::vector<std::string>{"x", "y"}));

    // A document that is not an object gives a default record and does not throw.
    EXPECT_EQ(ProjectMeta::FromJson(engine::Json::array()).ProjectId, 0);
}
