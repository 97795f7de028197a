/*
 * Keeps local notifications in a schedule that is loaded at construction and written back after
 * changes. New ones enter a pending list sorted by fire date; Pump moves those that have come due
 * to the delivered list, then presents them and raises their events. The constructor does the same
 * bookkeeping silently for whatever came due before it ran. Scripted events and registration
 * answers also wait for Pump, so listeners are called from there and not from inside the request.
 */
#include "platform/sdk/native/SandboxNotifications.h"

#include <algorithm>

#include "platform/app/Application.h"
#include "platform/core/Log.h"
#include "platform/sdk/native/AnswerScript.h"
#include "platform/sdk/native/NotificationPresenter.h"

namespace engine::native {
namespace {

// Keeps the list sorted by fire date. Equal dates stay in order of insertion: adding 20 to 10, 20,
// 30 puts it after the existing 20.
void InsertByDate(std::vector<LocalNotification>& list, LocalNotification n) {
    auto at = std::upper_bound(list.begin(), list.end(), n.fireDate,
                               [](double date, const LocalNotification& e) { return date < e.fireDate; });
    list.insert(at, std::move(n));
}

// Oldest entries come first, so beyond kMaxDelivered the front one is dropped. One is enough, as
// one was just added.
void AddDelivered(NotificationSchedule& s, LocalNotification n) {
    s.delivered.push_back(std::move(n));
    if (s.delivered.size() > NotificationSchedule::kMaxDelivered) s.delivered.erase(s.delivered.begin());
}

LocalNotification Simulated(const char* body) {
    LocalNotification n;
    n.identifier = "simulated";
    n.title = Application::productName();
    n.body = body;
    return n;
}

}  // namespace

SandboxNotifications::SandboxNotifications(std::filesystem::path file, Clock clock, AnswerScript& answers,
                                           NotificationPresenter& presenter)
    : file_(std::move(file)),
      clock_(std::move(clock)),
      answers_(answers),
      presenter_(presenter),
      schedule_(NotificationSchedule::Load(file_)) {
    // FireDue looks only at the front of the list, so the loaded order has to be by date. The
    // stable sort leaves equal dates as they were stored.
    std::stable_sort(schedule_.pending.begin(), schedule_.pending.end(),
                     [](const LocalNotification& a, const LocalNotification& b) { return a.fireDate < b.fireDate; });
    CountMissed();
}

void SandboxNotifications::CountMissed() {
    const double now = clock_();
    bool changed = false;
    std::vector<LocalNotification> keep;
    for (auto& n : schedule_.pending) {
        if (n.fireDate > now) {
            keep.push_back(std::move(n));
            continue;
        }
        Log::Info("Notification: \"" + n.body + "\" came due while the game was closed");
        changed = true;
        // Passes a copy, since n is still needed below when it repeats.
        AddDelivered(schedule_, n);
        if (auto next = LocalNotification::NextFiring(n.fireDate, n.repeat, now)) {
            n.fireDate = *next;
            keep.push_back(std::move(n));
        }
    }
    schedule_.pending.clear();
    // Repeating entries now carry later dates and may belong behind others, so each is inserted
    // again by date.
    for (auto& n : keep) InsertByDate(schedule_.pending, std::move(n));
    if (changed) Save();
}

void SandboxNotifications::RegisterNotificationTypes(unsigned types) {
    // Bits other than these three are dropped before saving.
    schedule_.registeredTypes = types & (Badge | Sound | Alert);
    Save();
}

void SandboxNotifications::RegisterForRemoteNotifications() { ++registrationsAsked_; }

std::string SandboxNotifications::ScheduleLocalNotification(const LocalNotification& notification) {
    // The file's own reader checks every limit, so what is scheduled is what a restart reads back.
    LocalNotification checked;
    std::string why;
    if (!LocalNotification::FromJson(notification.ToJson(), checked, why)) {
        Log::Warning("Notifications: not scheduled: the notification " + why);
        return {};
    }
    if (schedule_.pending.size() >= NotificationSchedule::kMaxPending) {
        Log::Warning("Notifications: not scheduled: " + std::to_string(NotificationSchedule::kMaxPending) +
                     " notifications are pending already");
        return {};
    }
    // Replaces any identifier the caller set. The number is used up only after both checks have
    // passed, so a refused notification consumes none.
    checked.identifier = "local-" + std::to_string(schedule_.nextId++);
    const std::string id = checked.identifier;
    InsertByDate(schedule_.pending, std::move(checked));
    Save();
    return id;
}

// Leaves the delivered list alone, as ClearNotifications leaves the pending one.
void SandboxNotifications::CancelAllLocalNotifications() {
    schedule_.pending.clear();
    Save();
}

void SandboxNotifications::ClearNotifications() {
    schedule_.delivered.clear();
    Save();
}

std::vector<LocalNotification> SandboxNotifications::ScheduledLocalNotifications() const { return schedule_.pending; }

void SandboxNotifications::Pump() {
    RaiseScripted();
    // Each request gets its own answer: two calls before a Pump raise the event twice, with an
    // empty first argument and the error text.
    for (; registrationsAsked_ > 0; --registrationsAsked_)
        DidFinishRegisterForRemoteNotification.Invoke("", kRemoteUnavailable);
    FireDue();
}

void SandboxNotifications::RaiseScripted() {
    while (auto simulation = answers_.TakeNotification()) {
        switch (*simulation) {
            case NotificationSimulation::LaunchLocal:
                // Uses the newest delivered notification when there is one. The conditional yields
                // a copy, so a listener may clear the delivered list.
                DidLaunchWithLocalNotification.Invoke(
                    schedule_.delivered.empty() ? Simulated("Opened from a notification") : schedule_.delivered.back());
                break;
            case NotificationSimulation::LaunchRemote:
                DidLaunchWithRemoteNotification.Invoke(Simulated("Opened from a remote notification"));
                break;
            case NotificationSimulation::ReceiveRemote:
                DidReceiveRemoteNotification.Invoke(Simulated("A remote notification"));
                break;
        }
    }
}

void SandboxNotifications::FireDue() {
    const double now = clock_();
    std::vector<LocalNotification> fired;
    // The list is sorted, so the loop stops at the first later date: at 100, entries for 90 and 95
    // fire and one for 130 ends it.
    while (!schedule_.pending.empty() && schedule_.pending.front().fireDate <= now) {
        LocalNotification n = std::move(schedule_.pending.front());
        schedule_.pending.erase(schedule_.pending.begin());
        fired.push_back(n);
        AddDelivered(schedule_, n);
        // The next firing lies after now, so a repeating entry goes back in without firing again
        // in this loop.
        if (auto next = LocalNotification::NextFiring(n.fireDate, n.repeat, now)) {
            n.fireDate = *next;
            InsertByDate(schedule_.pending, std::move(n));
        }
    }
    if (fired.empty()) return;
    // Saved before any listener runs, with the lists already settled. Listeners may schedule or
    // cancel freely, because the loop below walks its own copies.
    Save();
    for (const auto& n : fired) {
        presenter_.Show(n);
        DidReceiveLocalNotification.Invoke(n);
    }
}

void SandboxNotifications::Save() {
    if (!schedule_.Save(file_)) Log::Warning("Notifications: the schedule could not be written to " + file_.string());
}

}  // namespace engine::native
