#pragma once

#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "platform/sdk/native/LocalNotifications.h"
#include "platform/sdk/native/NotificationSchedule.h"

namespace engine::native {

class AnswerScript;
class NotificationPresenter;

/// The desktop sandbox of the notification service. Pending and delivered notifications live
/// in the schedule file (NotificationSchedule) in the data folder, so they outlast the game.
///
/// - A notification comes due while the game runs: Pump shows it (NotificationPresenter), moves
///   it to the delivered list and raises DidReceiveLocalNotification; a repeating one stays
///   pending with its next firing after now (missed firings are not shown in a burst).
/// - A notification that came due while the game was closed is counted as delivered when the
///   sandbox starts, without showing it (the player is back already) and without an event; a
///   repeating one moves on to its next firing.
/// - Remote notifications do not exist on the desktop: RegisterForRemoteNotifications answers
///   with an error. A script may raise the launch and remote events (AnswerScript).
/// Times are wall-clock seconds from the injected clock. Main thread only.
class SandboxNotifications : public LocalNotifications {
public:
    using Clock = std::function<double()>;
    static constexpr const char* kRemoteUnavailable = "Remote notifications are not available in the desktop sandbox";

    SandboxNotifications(std::filesystem::path file, Clock clock, AnswerScript& answers,
                         NotificationPresenter& presenter);

    void RegisterNotificationTypes(unsigned types) override;
    void RegisterForRemoteNotifications() override;
    std::string ScheduleLocalNotification(const LocalNotification& notification) override;
    void CancelAllLocalNotifications() override;
    void ClearNotifications() override;
    std::vector<LocalNotification> ScheduledLocalNotifications() const override;

    /// Once a frame: scripted events, the registration answer, then notifications come due.
    void Pump();

    const NotificationSchedule& schedule() const { return schedule_; }

private:
    void CountMissed();
    void FireDue();
    void RaiseScripted();
    void Save();

    std::filesystem::path file_;
    Clock clock_;
    AnswerScript& answers_;
    NotificationPresenter& presenter_;
    NotificationSchedule schedule_;
    int registrationsAsked_ = 0;
};

}  // namespace engine::native
