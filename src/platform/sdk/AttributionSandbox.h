#pragma once

#include <filesystem>
#include <string>

#include "platform/sdk/Attribution.h"

namespace engine::sdk {

/// The desktop stand-in for the install-attribution SDK: each app open becomes one JSON line
/// appended to "attribution.jsonl" in the persistent data folder:
///
///   {"seq":1,"time":"...Z","event":"app_open","reason":"start","key":"5d41402abc4b"}
///
/// "key" is the first 12 hex digits of the SHA-256 of the API key, enough to tell keys apart
/// and nothing to reuse: the key itself is never written or logged. An empty key is refused
/// with a warning (the SDK cannot connect without one).
class AttributionSandbox : public Attribution {
public:
    static constexpr const char* kFileName = "attribution.jsonl";

    void Connect(const std::string& apiKey, AppOpen reason) override;

    static std::filesystem::path FilePath();
    /// The "key" member written for `apiKey`.
    static std::string KeyFingerprint(const std::string& apiKey);

private:
    long seq_ = 0;
};

}  // namespace engine::sdk
