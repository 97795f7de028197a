#pragma once

#include <functional>
#include <string>
#include <vector>

#include "platform/core/Component.h"
#include "platform/core/ProcessWide.h"
#include "platform/core/Ref.h"
#include "platform/json/JsonFields.h"
#include "platform/sdk/native/LocalNotification.h"
#include "platform/sdk/native/NativeEnums.h"

/// Keeps one repeating reminder scheduled: on its first frame it cancels the reminders of the
/// previous run, clears the delivered ones and schedules a new one TimeValue hours ahead that
/// then repeats every hour, with a message drawn at random from Messages. It also logs the
/// notification service's launch and receipt events (always, whatever the log switch).
///
/// One live instance per process (Instance), surviving scene loads; a later copy destroys its
/// own object at once and so schedules nothing.
///
/// Template form (component "LMF_NotificationManager"): "TimeValue" (hours, a negative value
/// counts as 0), "Title" (empty: the product name), "Messages" (texts).
class LMF_NotificationManager : public engine::Component {
public:
    static LMF_NotificationManager* Instance();

    int TimeValue = 0;
    engine::native::RepeatInterval Interval = engine::native::RepeatInterval::Hour;
    std::string Title;
    std::vector<std::string> Messages;

    /// Wall-clock seconds since 1970 the fire date counts from; the system clock unless a test
    /// sets its own.
    std::function<double()> clock;

    void CancelAllLocalNotifications();
    void InitNotificationManager();
    /// Schedules the reminder; nothing (warned) with no messages.
    void ScheduleNotification();
    engine::native::LocalNotification CreateNotification(long _fireAfterSec,
                                                         engine::native::RepeatInterval _repeatInterval);
    std::string ScheduleLocalNotification(const engine::native::LocalNotification& _notification);
    void UpdateTitleValue();

    // The notification service's events: each writes one line to the platform log.
    void DidLaunchWithLocalNotificationEvent();
    void DidLaunchWithRemoteNotificationEvent();
    void DidReceiveLocalNotificationEvent();
    void DidReceiveRemoteNotificationEvent();
    void DidFinishRegisterForRemoteNotificationEvent(const std::string& error);

    void Configure(const engine::Json& j);

protected:
    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;
    void OnDestroy() override;
    void Start() override;

private:
    void Subscribe();
    void Unsubscribe();
    bool subscribed_ = false;
    using Live = engine::ProcessWide<LMF_NotificationManager>;
};
