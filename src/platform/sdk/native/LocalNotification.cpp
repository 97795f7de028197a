/*
 * Converts a notification to JSON and back, and works out when a repeating one is due next.
 * Reading fills a fresh object and moves it to the caller only after its checks have passed, so
 * refused input leaves the caller's object untouched and puts the reason in `why`. The repeat word
 * goes through the shared word table in both directions. Repeats of fixed length are computed
 * directly, while months and years are stepped through the local calendar.
 */
#include "platform/sdk/native/LocalNotification.h"

#include <cmath>
#include <ctime>

#include "platform/sdk/native/FieldReader.h"

namespace engine::native {
namespace {

constexpr std::size_t kMaxText = 4000;
constexpr std::size_t kMaxName = 200;
constexpr std::size_t kMaxUserInfo = 32;

// A missing member counts as success and leaves `out` at its default. The type is tested before
// the text is fetched, because get_ref throws on a value that is not a string.
bool ReadText(const Json& j, const char* key, std::string& out, std::size_t limit, bool multiLine, std::string& why) {
    auto it = j.find(key);
    if (it == j.end()) return true;
    if (!it->is_string() || !FieldReader::IsCleanText(it->get_ref<const std::string&>(), limit, multiLine)) {
        why = std::string("\"") + key + "\" is not a clean string of at most " + std::to_string(limit) + " bytes";
        return false;
    }
    out = it->get<std::string>();
    return true;
}

/// Seconds of the fixed-length intervals; 0 for the calendar ones.
double FixedSeconds(RepeatInterval repeat) {
    switch (repeat) {
        case RepeatInterval::Minute: return 60;
        case RepeatInterval::Hour: return 3600;
        case RepeatInterval::Day: return 86400;
        case RepeatInterval::Week: return 7 * 86400;
        // Zero sends NextFiring on to its calendar loop.
        default: return 0;
    }
}

// The month or year field may run past its range, since mktime normalises it: 31 January plus one
// month becomes 31 February, which is 3 March in a common year. time_t is used in whole seconds
// here, so the fraction of `date` is added back at the end.
double AddCalendar(double date, RepeatInterval repeat, int steps) {
    const std::time_t t = static_cast<std::time_t>(std::floor(date));
    std::tm local{};
    localtime_r(&t, &local);
    if (repeat == RepeatInterval::Month) local.tm_mon += steps;
    else local.tm_year += steps;
    // A negative flag makes mktime decide whether daylight saving applies on the new date. Keeping
    // the first date's flag could move the local hour when the two dates fall on different sides
    // of a clock change.
    local.tm_isdst = -1;
    return static_cast<double>(std::mktime(&local)) + (date - std::floor(date));
}

}  // namespace

Json LocalNotification::ToJson() const {
    return Json{{"identifier", identifier},
                {"title", title},
                {"body", body},
                {"fireDate", fireDate},
                {"repeat", RepeatWord(repeat)},
                {"soundName", soundName},
                {"largeIcon", largeIcon},
                {"tickerText", tickerText},
                {"hasAction", hasAction},
                {"alertAction", alertAction},
                {"userInfo", userInfo}};
}

bool LocalNotification::FromJson(const Json& j, LocalNotification& out, std::string& why) {
    if (!j.is_object()) {
        why = "is not an object";
        return false;
    }
    LocalNotification n;
    auto date = j.find("fireDate");
    // The one member that must be present. The order of the tests matters: the number is read only
    // once it is known to exist and to be numeric.
    if (date == j.end() || !date->is_number() || !std::isfinite(date->get<double>()) || date->get<double>() < 0) {
        why = "needs a \"fireDate\" of seconds since 1970";
        return false;
    }
    n.fireDate = date->get<double>();
    if (!ReadText(j, "identifier", n.identifier, kMaxName, false, why) ||
        !ReadText(j, "title", n.title, kMaxName, false, why) || !ReadText(j, "body", n.body, kMaxText, true, why) ||
        !ReadText(j, "soundName", n.soundName, kMaxName, false, why) ||
        !ReadText(j, "largeIcon", n.largeIcon, kMaxName, false, why) ||
        !ReadText(j, "tickerText", n.tickerText, kMaxText, true, why) ||
        !ReadText(j, "alertAction", n.alertAction, kMaxName, false, why))
        return false;
    // Starting from "none" lets a missing "repeat" go through the same parsing as a written one.
    std::string repeat = "none";
    if (!ReadText(j, "repeat", repeat, 20, false, why)) return false;
    const auto interval = ParseRepeat(repeat);
    if (!interval) {
        why = "\"repeat\" must be none, minute, hour, day, week, month or year";
        return false;
    }
    n.repeat = *interval;
    if (auto action = j.find("hasAction"); action != j.end()) {
        if (!action->is_boolean()) {
            why = "\"hasAction\" is not true or false";
            return false;
        }
        n.hasAction = action->get<bool>();
    }
    if (auto info = j.find("userInfo"); info != j.end()) {
        if (!info->is_object() || info->size() > kMaxUserInfo) {
            why = "\"userInfo\" must be an object of at most " + std::to_string(kMaxUserInfo) + " strings";
            return false;
        }
        for (auto it = info->begin(); it != info->end(); ++it) {
            if (!it.value().is_string() || !FieldReader::IsCleanText(it.key(), kMaxName, false) ||
                !FieldReader::IsCleanText(it.value().get_ref<const std::string&>(), kMaxText, true)) {
                why = "\"userInfo\" holds a value that is not a clean string";
                return false;
            }
            n.userInfo[it.key()] = it.value().get<std::string>();
        }
    }
    out = std::move(n);
    return true;
}

// A notification that does not repeat gets no answer, even while `fireDate` is still ahead.
// Otherwise the result is strictly later than `now`.
std::optional<double> LocalNotification::NextFiring(double fireDate, RepeatInterval repeat, double now) {
    if (repeat == RepeatInterval::None) return std::nullopt;
    if (fireDate > now) return fireDate;
    // With fireDate 100, a minute's step and now 250, two whole steps have passed, so the third is
    // next: 100 + 3 * 60 = 280. When `now` equals `fireDate`, the + 1 gives the following firing
    // instead of the same one.
    if (const double step = FixedSeconds(repeat); step > 0)
        return fireDate + (std::floor((now - fireDate) / step) + 1) * step;
    // Calendar steps count from the first date, so a reminder on the 30th comes back to the 30th
    // after a shorter month (a day the month lacks rolls over into the next, as mktime does).
    for (int steps = 1; steps < 100000; ++steps) {
        const double next = AddCalendar(fireDate, repeat, steps);
        if (next > now) return next;
    }
    return std::nullopt;
}

}  // namespace engine::native
