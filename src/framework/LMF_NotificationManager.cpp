/*
 * Drives the notification service from one process-wide component, turning template values into a
 * scheduled reminder. Awake claims the live slot, OnEnable attaches the log handlers, and Start
 * clears old reminders before InitNotificationManager leads through ScheduleNotification to
 * CreateNotification, which fills the record, and ScheduleLocalNotification, which hands it over.
 * OnEnable and Start compare Instance() with this, so a copy that lost the claim neither listens
 * nor schedules. The subscribed_ flag keeps attaching and detaching paired.
 */
#include "framework/LMF_NotificationManager.h"

#include <algorithm>
#include <chrono>
#include <cstdint>
#include <random>

#include "platform/app/Application.h"
#include "platform/core/Log.h"
#include "platform/core/World.h"
#include "platform/sdk/native/NativeServices.h"

using engine::native::LocalNotification;
using engine::native::RepeatInterval;

namespace {

engine::native::LocalNotifications& Service(engine::World& world) {
    return world.Service<engine::native::NativeServices>().notifications();
}

}  // namespace

LMF_NotificationManager* LMF_NotificationManager::Instance() { return Live::Get(); }

void LMF_NotificationManager::Configure(const engine::Json& j) {
    engine::Read(j, "TimeValue", TimeValue);
    engine::Read(j, "Title", Title);
    // An array replaces the whole list, so an empty one leaves no messages and
    // ScheduleNotification then warns. A missing key or a value of another type keeps the current
    // list.
    if (auto it = j.find("Messages"); it != j.end() && it->is_array()) {
        Messages.clear();
        for (const auto& m : *it)
            if (m.is_string()) Messages.push_back(m.get<std::string>());
    }
}

void LMF_NotificationManager::Awake() {
    // The return matters as much as the Destroy: a losing copy must not mark its object to survive
    // scene loads.
    if (!Live::Claim(*this)) {
        world().Destroy(&gameObject());
        return;
    }
    gameObject().DontDestroyOnLoad();
    // Runs after Configure's values are in place only if the component was configured before
    // Awake; a title already set is kept.
    if (Title.empty()) UpdateTitleValue();
}

void LMF_NotificationManager::OnEnable() {
    if (Instance() == this) Subscribe();
}

void LMF_NotificationManager::OnDisable() { Unsubscribe(); }

// Detaches before giving up the slot. When OnDisable has already run, subscribed_ is false and
// Unsubscribe returns without touching the service.
void LMF_NotificationManager::OnDestroy() {
    Unsubscribe();
    Live::Release(*this);
}

void LMF_NotificationManager::Start() {
    if (Instance() != this) return;
    // Cancelling must come before scheduling: the other order would remove the reminder just made,
    // and no cancelling would let reminders from earlier runs pile up.
    CancelAllLocalNotifications();
    // Overwrites whatever Interval held before, so a value set ahead of the first frame has no
    // effect on this reminder.
    Interval = RepeatInterval::Hour;
    InitNotificationManager();
}

// The flag makes a repeated call harmless; without it each event could be logged twice. The
// handlers capture this and are registered under it as key, so Unsubscribe must run before the
// object goes away.
void LMF_NotificationManager::Subscribe() {
    if (subscribed_) return;
    subscribed_ = true;
    auto& n = Service(world());
    n.DidLaunchWithLocalNotification.AddListener(
        this, [this](const LocalNotification&) { DidLaunchWithLocalNotificationEvent(); });
    n.DidLaunchWithRemoteNotification.AddListener(
        this, [this](const LocalNotification&) { DidLaunchWithRemoteNotificationEvent(); });
    n.DidReceiveLocalNotification.AddListener(this,
                                              [this](const LocalNotification&) { DidReceiveLocalNotificationEvent(); });
    n.DidReceiveRemoteNotification.AddListener(
        this, [this](const LocalNotification&) { DidReceiveRemoteNotificationEvent(); });
    n.DidFinishRegisterForRemoteNotification.AddListener(this, [this](const std::string&, const std::string& error) {
        DidFinishRegisterForRemoteNotificationEvent(error);
    });
}

void LMF_NotificationManager::Unsubscribe() {
    if (!subscribed_) return;
    subscribed_ = false;
    auto& n = Service(world());
    n.DidLaunchWithLocalNotification.RemoveListener(this);
    n.DidLaunchWithRemoteNotification.RemoveListener(this);
    n.DidReceiveLocalNotification.RemoveListener(this);
    n.DidReceiveRemoteNotification.RemoveListener(this);
    n.DidFinishRegisterForRemoteNotification.RemoveListener(this);
}

void LMF_NotificationManager::CancelAllLocalNotifications() {
    auto& n = Service(world());
    n.CancelAllLocalNotifications();
    n.ClearNotifications();
}

void LMF_NotificationManager::InitNotificationManager() {
    Service(world()).RegisterNotificationTypes(engine::native::Badge | engine::native::Sound | engine::native::Alert);
    ScheduleNotification();
}

void LMF_NotificationManager::ScheduleNotification() {
    if (Messages.empty()) {
        engine::Log::Warning("LMF_NotificationManager: no reminder messages; no reminder scheduled");
        return;
    }
    // Clamps before converting to seconds: 24 gives 86400, while -3 gives 0 and so a fire date of
    // now.
    const long hours = std::max(TimeValue, 0);
    ScheduleLocalNotification(CreateNotification(hours * 3600L, Interval));
}

// Builds the record without scheduling it. With no messages the body and ticker text stay as
// LocalNotification leaves them; ScheduleNotification stops earlier in that case, but a direct
// caller may get here.
LocalNotification LMF_NotificationManager::CreateNotification(long _fireAfterSec, RepeatInterval _repeatInterval) {
    LocalNotification n;
    if (!Messages.empty()) {
        // A generator of its own, seeded from the time: the game's seeded generator is left alone,
        // so a seeded match replays the same whatever the reminder says.
        static unsigned calls = 0;
        const auto ticks = std::chrono::steady_clock::now().time_since_epoch().count();
        // The call counter is mixed in so that two calls reading the same tick count still get
        // different seeds.
        std::mt19937 generator(static_cast<std::uint32_t>(ticks) ^ (++calls * 2654435761u));
        // Both bounds are inclusive, hence size minus one. The non-empty test above is needed
        // because zero minus one would wrap to a huge index.
        std::uniform_int_distribution<std::size_t> pick(0, Messages.size() - 1);
        n.body = Messages[pick(generator)];
    }
    // An empty clock function means the system clock; calling it unset would throw.
    const double now = clock ? clock() : engine::native::NativeServices::SystemClock();
    n.fireDate = now + static_cast<double>(std::max(_fireAfterSec, 0L));
    n.repeat = _repeatInterval;
    n.soundName = "Notification.mp3";
    n.userInfo = {{"data", "custom data"}};
    n.hasAction = true;
    n.alertAction = "alert action";
    n.title = Title;
    // Copied after the draw, so the ticker shows the same message as the body.
    n.tickerText = n.body;
    n.largeIcon = "Icon.png";
    return n;
}

std::string LMF_NotificationManager::ScheduleLocalNotification(const LocalNotification& _notification) {
    return Service(world()).ScheduleLocalNotification(_notification);
}

void LMF_NotificationManager::UpdateTitleValue() { Title = engine::Application::productName(); }

void LMF_NotificationManager::DidLaunchWithLocalNotificationEvent() {
    engine::Log::Info("Application did launch with local notification.");
}

void LMF_NotificationManager::DidLaunchWithRemoteNotificationEvent() {
    engine::Log::Info("Application did launch with remote notification.");
}

void LMF_NotificationManager::DidReceiveLocalNotificationEvent() {
    engine::Log::Info("Application received local notification.");
}

void LMF_NotificationManager::DidReceiveRemoteNotificationEvent() {
    engine::Log::Info("Application received remote notification.");
}

void LMF_NotificationManager::DidFinishRegisterForRemoteNotificationEvent(const std::string& error) {
    engine::Log::Info("Request to register for remote notification finished. Error = " + error + ".");
}
