#pragma once

#include <filesystem>
#include <string>
#include <vector>

#include "platform/json/JsonFields.h"
#include "platform/sdk/Analytics.h"

namespace engine::sdk {

/// The desktop stand-in for the analytics SDK: every event becomes one JSON line appended to
/// "analytics.jsonl" in the persistent data folder (Application::persistentDataPath(), read at
/// each event, so --data-dir and tests apply):
///
///   {"seq":1,"time":"...Z","event":"initialize"}
///   {"seq":2,"time":"...Z","event":"progression","status":"Start","parts":["0.1.0","GamePlay"]}
///   {"seq":3,"time":"...Z","event":"design","id":"TovnaiAds:ICON:Maze:Google:Displayed"}
///
/// "seq" counts the lines this sandbox wrote (each world has its own). Parts and identifiers
/// are written as given (JSON-escaped, invalid UTF-8 replaced). Events before Initialize are dropped with a
/// warning, and so is a progression event without one to three parts.
class AnalyticsSandbox : public Analytics {
public:
    static constexpr const char* kFileName = "analytics.jsonl";

    void Initialize() override;
    bool IsInitialized() const override { return initialized_; }
    void ProgressionEvent(ProgressionStatus status, const std::vector<std::string>& parts) override;
    void DesignEvent(const std::string& eventId) override;

    /// Events dropped so far (sent before Initialize, or malformed).
    int dropped() const { return dropped_; }
    /// The file of the current persistent data folder.
    static std::filesystem::path FilePath();

private:
    void Write(const char* event, OrderedJson fields);
    bool Accepting(const char* what);

    bool initialized_ = false;
    long seq_ = 0;
    int dropped_ = 0;
};

}  // namespace engine::sdk
