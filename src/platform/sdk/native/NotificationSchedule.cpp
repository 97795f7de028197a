/*
 * Converts the notification record to and from JSON and keeps it on disk. Load reads the text,
 * parses it and hands the result to FromJson, which checks the fields one by one, so a bad field
 * or entry does not lose the rest. A missing file, or one that does not parse, gives the default
 * record, and Save writes what ToJson builds.
 */
#include "platform/sdk/native/NotificationSchedule.h"

#include "platform/core/Log.h"
#include "platform/files/Files.h"
#include "platform/sdk/native/FieldReader.h"

namespace engine::native {
namespace {

void ReadList(const Json& j, const char* key, std::vector<LocalNotification>& out, std::size_t limit,
              const FieldReader& read) {
    auto it = j.find(key);
    if (it == j.end()) return;
    if (!it->is_array()) {
        read.Warn(std::string("\"") + key + "\" is not an array; none read");
        return;
    }
    for (std::size_t i = 0; i < it->size(); ++i) {
        LocalNotification n;
        std::string why;
        if (!LocalNotification::FromJson((*it)[i], n, why)) {
            read.Warn(std::string(key) + " entry " + std::to_string(i) + " " + why + "; skipped");
            continue;
        }
        // The limit is tested after parsing, so malformed entries do not use it up: with a limit
        // of 64 and 2 bad entries among 66, all 64 good ones are kept.
        if (out.size() == limit) {
            read.Warn(std::string("more than ") + std::to_string(limit) + " " + key + " entries; the rest are dropped");
            return;
        }
        out.push_back(std::move(n));
    }
}

}  // namespace

Json NotificationSchedule::ToJson() const {
    Json p = Json::array(), d = Json::array();
    for (const auto& n : pending) p.push_back(n.ToJson());
    for (const auto& n : delivered) d.push_back(n.ToJson());
    return Json{
        {"version", 1}, {"nextId", nextId}, {"registeredTypes", registeredTypes}, {"pending", p}, {"delivered", d}};
}

NotificationSchedule NotificationSchedule::FromJson(const Json& j, const std::string& source) {
    NotificationSchedule s;
    const FieldReader read(source);
    if (!j.is_object()) {
        read.Warn("is not a JSON object; starting with no notifications");
        return s;
    }
    read.Whole(j, "nextId", s.nextId, 1, 1LL << 53);
    long long types = 0;
    // Three bits give the range 0 to 7; a refused value leaves the default 0.
    if (read.Whole(j, "registeredTypes", types, 0, 7)) s.registeredTypes = static_cast<unsigned>(types);
    ReadList(j, "pending", s.pending, kMaxPending, read);
    ReadList(j, "delivered", s.delivered, kMaxDelivered, read);
    return s;
}

NotificationSchedule NotificationSchedule::Load(const std::filesystem::path& file) {
    const auto text = Files::ReadAll(file);
    if (!text) return {};
    // The false argument turns parse exceptions off; bad text comes back as a discarded value
    // instead.
    Json j = Json::parse(*text, nullptr, false);
    if (j.is_discarded()) {
        // Moving the damaged file away keeps the next Save from overwriting it.
        const auto aside = Files::RenameAside(file, "corrupt");
        Log::Warning("Notifications: " + file.string() + " is not JSON; moved to " +
                     (aside ? aside->string() : std::string("nowhere (rename failed)")) +
                     "; starting with no notifications");
        return {};
    }
    return FromJson(j, file.string());
}

bool NotificationSchedule::Save(const std::filesystem::path& file) const {
    // The replace handler swaps invalid UTF-8 for U+FFFD; the default one would throw from dump.
    return Files::WriteAtomic(file, ToJson().dump(2, ' ', false, Json::error_handler_t::replace) + "\n");
}

}  // namespace engine::native
