/*
 * Records app opens as JSON lines in a local file, with a short digest in place of the API key.
 */
#include "platform/sdk/AttributionSandbox.h"

#include "platform/app/Application.h"
#include "platform/core/Log.h"
#include "platform/digest/Sha256.h"
#include "platform/sdk/JsonLinesFile.h"

namespace engine::sdk {

const char* ToString(AppOpen reason) { return reason == AppOpen::Resume ? "resume" : "start"; }

std::filesystem::path AttributionSandbox::FilePath() { return Application::persistentDataPath() / kFileName; }

// The same key gives the same fingerprint in every run, so lines from different sessions can be
// compared.
std::string AttributionSandbox::KeyFingerprint(const std::string& apiKey) { return Sha256Hex(apiKey).substr(0, 12); }

void AttributionSandbox::Connect(const std::string& apiKey, AppOpen reason) {
    // Returning here leaves seq_ untouched, so a refused open makes no gap in the numbering.
    if (apiKey.empty()) {
        Log::Warning(std::string("Attribution sandbox: app open (") + ToString(reason) + ") not reported: no API key");
        return;
    }
    OrderedJson record;
    record["seq"] = ++seq_;
    record["time"] = UtcTimestamp();
    record["event"] = "app_open";
    record["reason"] = ToString(reason);
    record["key"] = KeyFingerprint(apiKey);
    JsonLinesFile(FilePath()).Append(record);
}

}  // namespace engine::sdk
