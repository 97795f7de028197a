/*
 * Schedules local notifications, moves the clock `now` by hand and runs frames, then checks what
 * was announced, what is still pending and what counts as delivered. An entry fires in the first
 * frame whose time has reached its fire date; a repeating one then gets a later date, while a
 * one-off is dropped. `Restart()` plays the part of closing and reopening the game, so whatever is
 * read after it has come back from the schedule file. The last two tests check the date arithmetic
 * of `NextFiring` by itself, without a fixture.
 */
#include <gtest/gtest.h>

#include <cstdlib>
#include <ctime>

#include "platform/files/Files.h"
#include "platform/sdk/native/NativeFixture.h"
#include "support/LogCapture.h"

namespace {

using namespace engine::native;

/// The reminder the game schedules: an hourly repeat with its sound, icon and user info.
LocalNotification Reminder(double fireDate, const std::string& body = "Come back and run!") {
    LocalNotification n;
    n.title = "Tilechase";
    n.body = body;
    n.fireDate = fireDate;
    n.repeat = RepeatInterval::Hour;
    n.soundName = "Notification.mp3";
    n.largeIcon = "Icon.png";
    n.tickerText = body;
    n.hasAction = true;
    n.alertAction = "alert action";
    n.userInfo = {{"data", "custom data"}};
    return n;
}

class SandboxNotificationsTest : public testsupport::NativeFixture {
protected:
    void SetUp() override {
        // The base must be set up first, since `Listen()` reaches the notifications through
        // `native()`.
        NativeFixture::SetUp();
        Listen();
    }
    void Listen() {
        // Events are copied into `received`, so a test can count firings apart from what the
        // presenter showed.
        notifications().DidReceiveLocalNotification.AddListener(
            this, [this](const LocalNotification& n) { received.push_back(n); });
    }
    LocalNotifications& notifications() { return native().notifications(); }

    testsupport::LogCapture log;
    std::vector<LocalNotification> received;
};

TEST_F(SandboxNotificationsTest, AScheduledNotificationIsKeptInTheScheduleFileWithEveryProperty) {
    const std::string id = notifications().ScheduleLocalNotification(Reminder(now + 86400));
    EXPECT_FALSE(id.empty());
    // Reading the list only after a restart proves that each value checked below survived the trip
    // through the file, the identifier included.
    Restart();
    const auto pending = notifications().ScheduledLocalNotifications();
    ASSERT_EQ(pending.size(), 1u);
    const LocalNotification& n = pending[0];
    EXPECT_EQ(n.identifier, id);
    // An exact comparison of doubles: the file must not round the fire date.
    EXPECT_EQ(n.fireDate, now + 86400);
    EXPECT_EQ(n.repeat, RepeatInterval::Hour);
    EXPECT_EQ(n.body, "Come back and run!");
    EXPECT_EQ(n.soundName, "Notification.mp3");
    EXPECT_EQ(n.largeIcon, "Icon.png");
    EXPECT_TRUE(n.hasAction);
    EXPECT_EQ(n.alertAction, "alert action");
    EXPECT_EQ(n.userInfo.at("data"), "custom data");
}

TEST_F(SandboxNotificationsTest, ADayAheadReminderFiresAfter86400SecondsThenEveryHour) {
    const double start = now;
    notifications().ScheduleLocalNotification(Reminder(start + 24 * 3600));
    // One second short of the date nothing may fire, and at exactly 86400 s it must, so the
    // comparison includes the fire date itself.
    now = start + 86399;
    Frames(1);
    EXPECT_TRUE(received.empty());
    now = start + 86400;
    Frames(1);
    ASSERT_EQ(received.size(), 1u);
    EXPECT_EQ(native().presenter().shown(), (std::vector<std::string>{"Tilechase: Come back and run!"}));
    ASSERT_EQ(notifications().ScheduledLocalNotifications().size(), 1u);
    // The entry isn't removed and added again by the game; it stays pending with its date moved on
    // by 3600 s, which makes it fire again below.
    EXPECT_EQ(notifications().ScheduledLocalNotifications()[0].fireDate, start + 86400 + 3600);
    now = start + 86400 + 3600;
    Frames(1);
    EXPECT_EQ(received.size(), 2u);
    EXPECT_EQ(native().sandboxNotifications().schedule().delivered.size(), 2u);
}

TEST_F(SandboxNotificationsTest, AReminderDueAtOnceFiresOnTheNextFrame) {
    // The fire date equals the current time. It is still accepted, and the event comes from the
    // frame rather than from inside the scheduling call.
    notifications().ScheduleLocalNotification(Reminder(now));
    Frames(1);
    EXPECT_EQ(received.size(), 1u);
}

TEST_F(SandboxNotificationsTest, ALongPauseFiresOnceAndMovesOnPastNowInsteadOfABurst) {
    notifications().ScheduleLocalNotification(Reminder(now + 60));
    // The dates passed are 60, 3660 and so on up to 36060 s after the start, eleven in all, while
    // the clock stands at 36120. One event is sent and the next date becomes 39660. Running three
    // frames shows that the missed ones don't trickle in later.
    now += 10 * 3600 + 120;
    Frames(3);
    EXPECT_EQ(received.size(), 1u);
    EXPECT_GT(notifications().ScheduledLocalNotifications()[0].fireDate, now);
}

TEST_F(SandboxNotificationsTest, AOneOffNotificationLeavesThePendingListWhenItFires) {
    LocalNotification n = Reminder(now + 5);
    n.repeat = RepeatInterval::None;
    notifications().ScheduleLocalNotification(n);
    now += 5;
    // The second frame would reveal a one-off that was left pending and fired twice.
    Frames(2);
    EXPECT_EQ(received.size(), 1u);
    EXPECT_TRUE(notifications().ScheduledLocalNotifications().empty());
}

TEST_F(SandboxNotificationsTest, CancelAllAndClearEmptyTheirListsOnDisk) {
    notifications().ScheduleLocalNotification(Reminder(now));
    notifications().ScheduleLocalNotification(Reminder(now + 100));
    // This frame delivers the first reminder while the second still waits, so both lists have
    // something to lose. Cancelling empties the pending list and clearing empties the delivered
    // one.
    Frames(1);
    notifications().CancelAllLocalNotifications();
    notifications().ClearNotifications();
    Restart();
    EXPECT_TRUE(notifications().ScheduledLocalNotifications().empty());
    EXPECT_TRUE(native().sandboxNotifications().schedule().delivered.empty());
}

TEST_F(SandboxNotificationsTest, CancelThenScheduleAtEveryStartLeavesOneReminder) {
    for (int run = 0; run < 2; ++run) {
        Restart();
        // Pending entries survive a restart, so without this cancel the second run would end with
        // two reminders.
        notifications().CancelAllLocalNotifications();
        notifications().ScheduleLocalNotification(Reminder(now + 3600));
    }
    EXPECT_EQ(notifications().ScheduledLocalNotifications().size(), 1u);
}

TEST_F(SandboxNotificationsTest, PendingNotificationsAreListedSoonestFirst) {
    // Scheduled in the order 300, 100, 200 s, so the expected "abc" can only come from sorting by
    // fire date.
    notifications().ScheduleLocalNotification(Reminder(now + 300, "c"));
    notifications().ScheduleLocalNotification(Reminder(now + 100, "a"));
    notifications().ScheduleLocalNotification(Reminder(now + 200, "b"));
    const auto pending = notifications().ScheduledLocalNotifications();
    ASSERT_EQ(pending.size(), 3u);
    EXPECT_EQ(pending[0].body + pending[1].body + pending[2].body, "abc");
}

TEST_F(SandboxNotificationsTest, MalformedNotificationsAreRefusedWithAWarning) {
    // Each case spoils a single field of a reminder that would otherwise be accepted, so the
    // refusal must come from that field. In the UTF-8 cases, `\xe9` opens a three-byte sequence
    // that never continues, and `\xc0\x80` is an overlong form, which UTF-8 forbids.
    struct Case {
        const char* name;
        std::function<void(LocalNotification&)> spoil;
    };
    const Case cases[] = {
        {"fire date not a number", [](LocalNotification& n) { n.fireDate = std::nan(""); }},
        {"fire date before 1970", [](LocalNotification& n) { n.fireDate = -1; }},
        {"body too long", [](LocalNotification& n) { n.body.assign(5000, 'x'); }},
        {"control character in the title", [](LocalNotification& n) { n.title = "a\x1b[2Jb"; }},
        {"body not UTF-8", [](LocalNotification& n) { n.body = "caf\xe9"; }},
        {"user info not UTF-8", [](LocalNotification& n) { n.userInfo["data"] = "\xc0\x80"; }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        LocalNotification n = Reminder(now + 10);
        c.spoil(n);
        // Counted before the call so that each refusal must add a log line of its own; warnings
        // from earlier cases don't satisfy the check.
        const std::size_t warnings = log.lines.size();
        EXPECT_EQ(notifications().ScheduleLocalNotification(n), "");
        EXPECT_GT(log.lines.size(), warnings);
    }
    EXPECT_TRUE(notifications().ScheduledLocalNotifications().empty());
}

TEST_F(SandboxNotificationsTest, NoMoreThan64ArePending) {
    for (int i = 0; i < 64; ++i)
        EXPECT_FALSE(notifications().ScheduleLocalNotification(Reminder(now + 100 + i)).empty());
    // At the limit the new notification is refused and the 64 already pending stay, instead of the
    // oldest making room.
    EXPECT_EQ(notifications().ScheduleLocalNotification(Reminder(now + 1000)), "");
    EXPECT_EQ(notifications().ScheduledLocalNotifications().size(), 64u);
}

TEST_F(SandboxNotificationsTest, OneThatCameDueWhileTheGameWasClosedIsCountedDeliveredWithoutShowingIt) {
    notifications().ScheduleLocalNotification(Reminder(now + 60));
    now += 3 * 3600;
    Restart();
    // Listens again after the restart, so that an empty `received` means no event was sent and not
    // that nobody was listening.
    Listen();
    Frames(1);
    EXPECT_TRUE(received.empty());
    EXPECT_TRUE(native().presenter().shown().empty());
    // Three dates passed while the game was closed, at 60, 3660 and 7260 s, yet they count as one
    // delivery.
    EXPECT_EQ(native().sandboxNotifications().schedule().delivered.size(), 1u);
    ASSERT_EQ(notifications().ScheduledLocalNotifications().size(), 1u);
    // First due 60 s after the start, then hourly: the third repeat is the first after now.
    EXPECT_EQ(notifications().ScheduledLocalNotifications()[0].fireDate, now + 60);
}

TEST_F(SandboxNotificationsTest, ACorruptedScheduleIsMovedAsideAndMalformedEntriesSkipped) {
    // Content that can't be parsed must not stop the start. The list comes up empty and the file
    // is gone from its usual name.
    ASSERT_TRUE(engine::Files::WriteAtomic(folder / NotificationSchedule::kFileName, "\x01\x02 not json"));
    Restart();
    EXPECT_TRUE(notifications().ScheduledLocalNotifications().empty());
    EXPECT_FALSE(engine::Files::Exists(folder / NotificationSchedule::kFileName));

    // This one parses, but its parts are damaged: an entry without a date, one with an unknown
    // repeat word, a bare number, and a string where the delivered list belongs. Each is skipped
    // alone, so the good entry survives.
    ASSERT_TRUE(engine::Files::WriteAtomic(
        folder / NotificationSchedule::kFileName,
        R"({"nextId": 9, "pending": [{"body": "no date"}, {"fireDate": 1.9e9, "body": "kept"},
                                               {"fireDate": 1.9e9, "repeat": "fortnight"}, 42], "delivered": "x"})"));
    Restart();
    const auto pending = notifications().ScheduledLocalNotifications();
    ASSERT_EQ(pending.size(), 1u);
    EXPECT_EQ(pending[0].body, "kept");
    // The counter is read back from the file, so new identifiers carry on from 9 and don't start
    // over.
    EXPECT_EQ(notifications().ScheduleLocalNotification(Reminder(now + 10)), "local-9");
}

TEST_F(SandboxNotificationsTest, RegistrationIsKeptAndRemoteRegistrationAnswersWithAnError) {
    notifications().RegisterNotificationTypes(Badge | Sound | Alert);
    // The starting value "unset" tells a callback that hasn't run yet from one that has answered.
    std::string token = "unset", error;
    notifications().DidFinishRegisterForRemoteNotification.AddListener(this,
                                                                       [&](const std::string& t, const std::string& e) {
                                                                           token = t;
                                                                           error = e;
                                                                       });
    notifications().RegisterForRemoteNotifications();
    EXPECT_EQ(token, "unset");  // answered in the frame, not inside the call
    Frames(1);
    EXPECT_EQ(token, "");
    EXPECT_EQ(error, SandboxNotifications::kRemoteUnavailable);
    Restart();
    // 7 is the three flags Badge, Sound and Alert combined, read back from the file after the
    // restart.
    EXPECT_EQ(native().sandboxNotifications().schedule().registeredTypes, 7u);
}

TEST_F(SandboxNotificationsTest, AScriptRaisesTheLaunchAndRemoteEvents) {
    std::vector<std::string> events;
    auto& n = notifications();
    n.DidLaunchWithLocalNotification.AddListener(this,
                                                 [&](const LocalNotification&) { events.push_back("launch-local"); });
    n.DidLaunchWithRemoteNotification.AddListener(this,
                                                  [&](const LocalNotification&) { events.push_back("launch-remote"); });
    n.DidReceiveRemoteNotification.AddListener(this,
                                               [&](const LocalNotification&) { events.push_back("receive-remote"); });
    // All three events are raised within one frame and in the order of the script, which differs
    // from the order in which the listeners were added.
    native().answers().Parse("notification launch-remote\nnotification receive-remote\nnotification launch-local\n",
                             "test");
    Frames(1);
    EXPECT_EQ(events, (std::vector<std::string>{"launch-remote", "receive-remote", "launch-local"}));
}

// The result must lie strictly after `now`. With a date of 1000 and an hourly repeat, a clock of
// exactly 1000 gives 4600, and 4600 gives 8200. Several missed periods are skipped in one step: a
// daily repeat from 0 at three days and 5 s gives day four. A one-off whose date has passed has no
// next firing.
TEST(LocalNotificationTest, NextFiringSkipsToTheFirstOccurrenceAfterNow) {
    struct Case {
        double fireDate;
        RepeatInterval repeat;
        double now;
        std::optional<double> next;
    };
    const Case cases[] = {
        {1000, RepeatInterval::None, 2000, std::nullopt},
        {1000, RepeatInterval::Hour, 500, 1000},  // not due yet: unchanged
        {1000, RepeatInterval::Hour, 1000, 4600},
        {1000, RepeatInterval::Hour, 4600, 8200},
        {1000, RepeatInterval::Minute, 1001, 1060},
        {0, RepeatInterval::Day, 86400 * 3 + 5, 86400 * 4},
        {0, RepeatInterval::Week, 1, 7 * 86400},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.fireDate) + " " + std::string(RepeatWord(c.repeat)) + " " +
                     std::to_string(c.now));
        EXPECT_EQ(LocalNotification::NextFiring(c.fireDate, c.repeat, c.now), c.next);
    }
}

TEST(LocalNotificationTest, MonthlyAndYearlyRepeatsFollowTheCalendar) {
    const char* old = std::getenv("TZ");
    // Copied because the `setenv` below may invalidate the pointer that `getenv` returned.
    const std::string saved = old ? old : "";
    ::setenv("TZ", "UTC", 1);
    ::tzset();
    // Cuts the time of day off: 1800000000 leaves a remainder of 28800 s, or eight hours, giving
    // midnight at 1799971200. Under UTC each day is 86400 s long, so the expected dates can be
    // written as whole days.
    const double jan15 = 1800000000 - 1800000000 % 86400;   // 2027-01-15 00:00 UTC
    const double mar31 = jan15 + (16 + 28 + 31) * 86400.0;  // 2027-03-31
    const auto month = LocalNotification::NextFiring(jan15, RepeatInterval::Month, jan15 + 1);
    const auto year = LocalNotification::NextFiring(jan15, RepeatInterval::Year, jan15 + 1);
    // The clock stands exactly on 05-01, the rolled-over April date, so that date is no longer
    // after `now` and the search must go one month further.
    const auto afterShortMonth = LocalNotification::NextFiring(mar31, RepeatInterval::Month, mar31 + 31 * 86400.0);
    // The time zone belongs to the whole process, so it is put back before the checks. A variable
    // that wasn't set is removed again instead of being left empty.
    if (old) ::setenv("TZ", saved.c_str(), 1);
    else ::unsetenv("TZ");
    ::tzset();
    EXPECT_EQ(month, jan15 + 31 * 86400.0);  // 2027-02-15
    EXPECT_EQ(year, jan15 + 365 * 86400.0);  // 2028-01-15
    // 2027-04-31 does not exist (it rolls over to 05-01); after it comes 2027-05-31, not 06-01.
    EXPECT_EQ(afterShortMonth, mar31 + 61 * 86400.0);
}

}  // namespace
