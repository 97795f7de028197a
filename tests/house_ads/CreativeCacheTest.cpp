/*
 * Runs tables of names and links through two static checks of the cache: which names count as a
 * project folder's number, and which links are one plain file name inside the given project's
 * folder.
 */
#include <gtest/gtest.h>

#include <optional>
#include <string>

#include "house_ads/CreativeCache.h"

namespace {

using TovaniInteractive::TovaniAds::CreativeCache;

// A sign or leading zeros still make a number, while 99999999999, too large for an int, gives no
// value rather than a wrapped one.
TEST(CreativeCacheTest, OnlyWholeNumbersNameProjectFolders) {
    const struct {
        const char* name;
        std::optional<int> number;
    } cases[] = {
        {"17", 17}, {"-3", -3}, {"+4", 4}, {"007", 7}, {"abc", std::nullopt}, {"", std::nullopt},
        {"+", std::nullopt}, {"+-3", std::nullopt}, {"1.5", std::nullopt}, {"12abc", std::nullopt},
        {" 5", std::nullopt}, {"99999999999", std::nullopt},
    };
    for (const auto& c : cases) EXPECT_EQ(CreativeCache::ProjectNumber(c.name), c.number) << '"' << c.name << '"';
}

TEST(CreativeCacheTest, AFileLinkIsTheProjectsFolderAndOnePlainName) {
    const struct {
        int project;
        const char* link;
        bool safe;
    } cases[] = {
        {5, "5/icon.png", true},   {-2, "-2/a.mp4", true},   {5, "5/my icon.png", true},
        {5, "5/..", false},        {5, "5/.", false},        {5, "5//icon.png", false},
        {5, "/5/icon.png", false}, {5, "5/a\\b", false},     {5, "+5/icon.png", false},
        {5, "55/icon.png", false}, {5, "5", false},          {5, "", false},
    };
    for (const auto& c : cases)
        EXPECT_EQ(CreativeCache::IsSafeFileLink(c.project, c.link), c.safe) << c.project << " " << c.link;
    // The explicit length of 5 keeps the zero byte inside the string; as a plain literal it would
    // end at 5/a, which is an ordinary name.
    EXPECT_FALSE(CreativeCache::IsSafeFileLink(5, std::string("5/a\0b", 5)));
}

}  // namespace
