/*
 * Checks that LMF_NotificationManager leaves exactly one pending reminder with the right due time
 * and text, that a second manager gives way to the first, and that service events are logged. Make
 * builds a manager from template values and runs one frame, in which it schedules. Time comes from
 * the fixture's now through the manager's clock, so a test moves now forward instead of waiting,
 * and Pending reads back what the sandbox service holds. The last test checks the leaderboard
 * manager in the same fixture.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <set>

#include "framework/LMF_LeaderboardManager.h"
#include "framework/LMF_NotificationManager.h"
#include "framework/StoreFixture.h"
#include "platform/core/SceneManager.h"
#include "platform/resources/Template.h"

namespace {

using engine::native::LocalNotification;
using engine::native::RepeatInterval;

class NotificationManagerTest : public testsupport::StoreFixture {
protected:
    /// A manager made from a template with these values, as a scene places it, started.
    LMF_NotificationManager& Make(engine::Json values) {
        values["type"] = "LMF_NotificationManager";
        const engine::Json node{{"name", "Notifications"}, {"components", engine::Json::array({values})}};
        std::string error;
        templates.push_back(engine::Template::FromJson(node, "test/Notifications", &error).value());
        engine::GameObject& o = world().Instantiate(templates.back());
        auto* manager = o.GetComponent<LMF_NotificationManager>();
        // The clock has to be replaced before the first frame, because the reminder is scheduled
        // there and its due time is compared with now.
        if (manager) manager->clock = [this] { return now; };
        Frames(1);
        return *manager;
    }
    std::vector<LocalNotification> Pending() { return native().notifications().ScheduledLocalNotifications(); }
    std::vector<engine::Template> templates;
    static inline const engine::Json kOneMessage = {
        {"TimeValue", 24}, {"Title", "Tilechase"}, {"Messages", {"Come back!"}}};
};

TEST_F(NotificationManagerTest, SchedulesOneReminderTimeValueHoursAheadRepeatingHourly) {
    struct Case {
        int timeValue;
        double after;
    };
    // Due at once (0 hours, or a negative count): shown in the first frame, next due an hour on.
    for (const Case& c : {Case{24, 86400}, Case{0, 3600}, Case{-5, 3600}, Case{1, 3600}}) {
        SCOPED_TRACE(c.timeValue);
        engine::Json values = kOneMessage;
        values["TimeValue"] = c.timeValue;
        LMF_NotificationManager& manager = Make(values);
        const auto pending = Pending();
        ASSERT_EQ(pending.size(), 1u);
        const LocalNotification& n = pending[0];
        // TimeValue counts hours and fireDate seconds: 24 gives 24 * 3600 = 86400, and 1 gives
        // 3600. For 0 and -5 the first showing has already passed, so the hourly repeat puts the
        // next one at 3600 too.
        EXPECT_DOUBLE_EQ(n.fireDate, now + c.after);
        EXPECT_EQ(n.repeat, RepeatInterval::Hour);
        EXPECT_EQ(n.body, "Come back!");
        EXPECT_EQ(n.tickerText, "Come back!");
        EXPECT_EQ(n.title, "Tilechase");
        EXPECT_EQ(n.soundName, "Notification.mp3");
        EXPECT_EQ(n.largeIcon, "Icon.png");
        EXPECT_TRUE(n.hasAction);
        EXPECT_EQ(n.alertAction, "alert action");
        EXPECT_EQ(n.userInfo, (std::map<std::string, std::string>{{"data", "custom data"}}));
        EXPECT_EQ(log.Contains("Application received local notification."), c.timeValue <= 0);
        log.lines.clear();
        // The manager is removed, and the frame run, before the next case; a manager made while
        // this one lives would destroy itself and schedule nothing.
        world().Destroy(&manager.gameObject());
        Frames(1);
    }
}

TEST_F(NotificationManagerTest, EachStartReplacesTheReminderOfTheRunBefore) {
    for (int run = 0; run < 3; ++run) {
        LMF_NotificationManager& manager = Make(kOneMessage);
        EXPECT_EQ(Pending().size(), 1u);
        world().Destroy(&manager.gameObject());
        Frames(1);
        now += 600;
        RestartNative();
    }
    // The loop adds 600 once more after the last start, so that is taken off again. With a first
    // start at T, the third is at T + 1200, now ends at T + 1800, and the reminder is due at T +
    // 1200 + 86400.
    EXPECT_DOUBLE_EQ(Pending().at(0).fireDate, now - 600 + 86400);
}

TEST_F(NotificationManagerTest, ASecondManagerDestroysItselfAndSchedulesNothing) {
    LMF_NotificationManager& first = Make(kOneMessage);
    Make(kOneMessage);
    EXPECT_EQ(LMF_NotificationManager::Instance(), &first);
    EXPECT_EQ(world().FindObjectsOfType<LMF_NotificationManager>().size(), 1u);
    EXPECT_EQ(Pending().size(), 1u);
    world().Service<engine::SceneManager>().Register("Empty", [](engine::World&) {});
    // Loading another scene shows that the first manager outlives the scene it was made in.
    world().Service<engine::SceneManager>().LoadScene("Empty");
    Frames(1);
    EXPECT_EQ(LMF_NotificationManager::Instance(), &first);
}

TEST_F(NotificationManagerTest, NoMessagesScheduleNothingAndWarn) {
    Make({{"TimeValue", 24}, {"Messages", engine::Json::array()}});
    EXPECT_TRUE(Pending().empty());
    EXPECT_TRUE(log.Contains("LMF_NotificationManager: no reminder messages; no reminder scheduled"));
}

TEST_F(NotificationManagerTest, TheMessageIsDrawnAmongTheList) {
    LMF_NotificationManager& manager = Make({{"TimeValue", 1}, {"Messages", {"a", "b", "c"}}});
    std::set<std::string> seen;
    // CreateNotification only builds a notification, so it can be called repeatedly. If the three
    // messages are equally likely, the chance that 60 draws miss one of them is below one in ten
    // billion.
    for (int i = 0; i < 60; ++i) seen.insert(manager.CreateNotification(0, RepeatInterval::Hour).body);
    EXPECT_EQ(seen, (std::set<std::string>{"a", "b", "c"}));
}

TEST_F(NotificationManagerTest, TheShippedReminderUsesTheShippedMessages) {
    MakePurchases();
    Frames(1);
    const auto pending = Pending();
    ASSERT_EQ(pending.size(), 1u);
    const LMF_NotificationManager* manager = LMF_NotificationManager::Instance();
    ASSERT_NE(manager, nullptr);
    ASSERT_EQ(manager->Messages.size(), 3u);
    EXPECT_NE(std::find(manager->Messages.begin(), manager->Messages.end(), pending[0].body), manager->Messages.end());
    EXPECT_EQ(manager->TimeValue, 24);
    EXPECT_FALSE(pending[0].title.empty());
}

TEST_F(NotificationManagerTest, LogsTheServicesEvents) {
    Make(kOneMessage);
    Script("notification launch-local");
    Script("notification launch-remote");
    Script("notification receive-remote");
    // The desktop sandbox has no remote notifications, so the request finishes with an error, and
    // the test expects that error in the log.
    native().notifications().RegisterForRemoteNotifications();
    Frames(4);
    for (const char* line :
         {"Application did launch with local notification.", "Application did launch with remote notification.",
          "Application received remote notification.",
          "Request to register for remote notification finished. Error = Remote notifications are "
          "not available in the desktop sandbox."})
        EXPECT_TRUE(log.Contains(line)) << line;
    // A reminder due while the game runs arrives as a received local notification.
    now += 86400;
    Frames(1);
    EXPECT_TRUE(log.Contains("Application received local notification."));
}

TEST_F(NotificationManagerTest, TheLeaderboardManagerKnowsTheConfiguredBoards) {
    MakePurchases();
    LMF_LeaderboardManager* boards = LMF_LeaderboardManager::Instance();
    ASSERT_NE(boards, nullptr);
    EXPECT_EQ(boards->MaxResults, 20);
    // The list of board ids stays empty until ExtractGID fills it from the configured boards.
    EXPECT_TRUE(boards->m_leaderboardGIDList.empty());
    boards->ExtractGID();
    EXPECT_EQ(boards->m_leaderboardGIDList, (std::vector<std::string>{"tilechase.highscore"}));
    // Making the purchases object a second time must leave the first leaderboard manager in place
    // and add no other.
    MakePurchases();
    Frames(1);
    EXPECT_EQ(LMF_LeaderboardManager::Instance(), boards);
    EXPECT_EQ(world().FindObjectsOfType<LMF_LeaderboardManager>().size(), 1u);
}

}  // namespace
