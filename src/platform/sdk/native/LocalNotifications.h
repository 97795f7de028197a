#pragma once

#include <string>
#include <vector>

#include "platform/sdk/SdkEvent.h"
#include "platform/sdk/native/LocalNotification.h"

namespace engine::native {

/// Kinds of notification the app may use (bits, combined with |).
enum NotificationTypes : unsigned { Badge = 1, Sound = 2, Alert = 4 };

/// The notification service of the native services: local notifications scheduled ahead, and
/// the events of notifications arriving. Events are raised on the main thread during a frame;
/// a listener is owned by its caller and removed with its id.
class LocalNotifications {
public:
    virtual ~LocalNotifications() = default;

    /// Asks to use the kinds in `types` (NotificationTypes bits).
    virtual void RegisterNotificationTypes(unsigned types) = 0;
    /// Asks for a remote-notification token; answered by DidFinishRegisterForRemoteNotification.
    virtual void RegisterForRemoteNotifications() = 0;
    /// Schedules `notification`; returns its identifier, or an empty string when it was refused
    /// (malformed, or too many pending).
    virtual std::string ScheduleLocalNotification(const LocalNotification& notification) = 0;
    /// Cancels every pending local notification of the app.
    virtual void CancelAllLocalNotifications() = 0;
    /// Removes the notifications already shown.
    virtual void ClearNotifications() = 0;
    /// The pending local notifications, soonest first.
    virtual std::vector<LocalNotification> ScheduledLocalNotifications() const = 0;

    sdk::SdkEvent<const LocalNotification&> DidLaunchWithLocalNotification;
    sdk::SdkEvent<const LocalNotification&> DidLaunchWithRemoteNotification;
    sdk::SdkEvent<const LocalNotification&> DidReceiveLocalNotification;
    sdk::SdkEvent<const LocalNotification&> DidReceiveRemoteNotification;
    /// (device token, error text): the token is empty when the error is not.
    sdk::SdkEvent<const std::string&, const std::string&> DidFinishRegisterForRemoteNotification;
};

}  // namespace engine::native
