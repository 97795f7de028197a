/*
 * Records analytics events as JSON lines in a local file. Initialize opens the gate; after that
 * each event passes Accepting, has its own fields put together and goes to Write, which adds the
 * common members and appends the line. Refused events are counted and logged instead.
 */
#include "platform/sdk/AnalyticsSandbox.h"

#include "platform/app/Application.h"
#include "platform/core/Log.h"
#include "platform/sdk/JsonLinesFile.h"

namespace engine::sdk {

const char* ToString(ProgressionStatus status) {
    switch (status) {
        case ProgressionStatus::Start: return "Start";
        case ProgressionStatus::Complete: return "Complete";
        case ProgressionStatus::Fail: return "Fail";
    }
    // Reached only by a value that is none of the enumerators.
    return "Start";
}

std::filesystem::path AnalyticsSandbox::FilePath() { return Application::persistentDataPath() / kFileName; }

// The common members are set first and OrderedJson keeps insertion order, so each line begins with
// seq, time and event. A field with one of those names would replace the common value.
void AnalyticsSandbox::Write(const char* event, OrderedJson fields) {
    OrderedJson record;
    record["seq"] = ++seq_;
    record["time"] = UtcTimestamp();
    record["event"] = event;
    for (auto& [key, value] : fields.items()) record[key] = value;
    JsonLinesFile(FilePath()).Append(record);
}

bool AnalyticsSandbox::Accepting(const char* what) {
    if (initialized_) return true;
    ++dropped_;
    Log::Warning(std::string("Analytics sandbox: ") + what + " dropped: the SDK is not initialised");
    return false;
}

void AnalyticsSandbox::Initialize() {
    // A repeated call adds no second "initialize" line.
    if (initialized_) return;
    initialized_ = true;
    Write("initialize", OrderedJson::object());
}

void AnalyticsSandbox::ProgressionEvent(ProgressionStatus status, const std::vector<std::string>& parts) {
    // Checked before the parts, so an event that is both early and malformed is counted as dropped
    // once.
    if (!Accepting("progression event")) return;
    if (parts.empty() || parts.size() > 3) {
        ++dropped_;
        Log::Warning("Analytics sandbox: progression event dropped: it needs one to three parts, not " +
                     std::to_string(parts.size()));
        return;
    }
    OrderedJson fields;
    fields["status"] = ToString(status);
    fields["parts"] = parts;
    Write("progression", std::move(fields));
}

void AnalyticsSandbox::DesignEvent(const std::string& eventId) {
    if (!Accepting("design event")) return;
    OrderedJson fields;
    fields["id"] = eventId;
    Write("design", std::move(fields));
}

}  // namespace engine::sdk
