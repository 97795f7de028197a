#pragma once

#include <cstddef>
#include <filesystem>
#include <string>
#include <vector>

#include "platform/json/JsonFields.h"
#include "platform/sdk/native/LocalNotification.h"

namespace engine::native {

/// The sandbox's record of local notifications, kept in the data folder as
/// "sandbox-notifications.json":
///   { "version": 1, "nextId": 8, "registeredTypes": 7, "pending": [...], "delivered": [...] }
/// Each entry is a LocalNotification in its JSON form. Written atomically on every change.
/// On load a file that is not JSON is moved aside ("<name>.corrupt-<time>") and the record
/// starts empty; a malformed entry is skipped with a warning; the rest is kept.
struct NotificationSchedule {
    static constexpr const char* kFileName = "sandbox-notifications.json";
    /// Phones keep at most 64 pending local notifications per app; so does the sandbox.
    static constexpr std::size_t kMaxPending = 64;
    /// The newest delivered notifications kept.
    static constexpr std::size_t kMaxDelivered = 64;

    std::vector<LocalNotification> pending;
    std::vector<LocalNotification> delivered;
    long long nextId = 1;
    /// NotificationTypes bits (LocalNotifications).
    unsigned registeredTypes = 0;

    Json ToJson() const;
    static NotificationSchedule FromJson(const Json& j, const std::string& source);
    static NotificationSchedule Load(const std::filesystem::path& file);
    bool Save(const std::filesystem::path& file) const;
};

}  // namespace engine::native
