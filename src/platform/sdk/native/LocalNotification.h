#pragma once

#include <map>
#include <optional>
#include <string>

#include "platform/json/JsonFields.h"
#include "platform/sdk/native/NativeEnums.h"

namespace engine::native {

/// A notification the game asks the system to show later, as the notification services of
/// phones take it. Remote notifications arrive in the same form.
struct LocalNotification {
    /// Given by the service when scheduled ("local-7"); ignored when scheduling.
    std::string identifier;
    /// Content title (the app's name when empty).
    std::string title;
    /// The text shown. [Limit: up to 4000 bytes, line breaks allowed]
    std::string body;
    /// When it fires first: wall-clock seconds since 1970 (UTC). [Limit: finite, >= 0]
    double fireDate = 0;
    RepeatInterval repeat = RepeatInterval::None;
    /// File name of the sound in the resources folder ("Notification.mp3"); empty: the default sound.
    std::string soundName;
    /// File name of the large icon in the resources folder ("Icon.png").
    std::string largeIcon;
    /// Text for the status bar as it arrives (phones that show one).
    std::string tickerText;
    /// Whether it offers an action, and the action's label (phones that show one).
    bool hasAction = false;
    std::string alertAction;
    /// Pairs handed back to the game when it fires.
    std::map<std::string, std::string> userInfo;

    Json ToJson() const;
    /// False (with `why`) when a member is missing, of the wrong type or out of its limits.
    static bool FromJson(const Json& j, LocalNotification& out, std::string& why);
    /// The first firing after `now` of a notification first due at `fireDate`, or none when it
    /// does not repeat. Months and years follow the local calendar.
    static std::optional<double> NextFiring(double fireDate, RepeatInterval repeat, double now);
};

}  // namespace engine::native
