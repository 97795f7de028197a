#include "shared/SharedUtils.h"

#include <string_view>

#include "platform/core/Log.h"

namespace TovaniInteractive::Shared {

namespace {

constexpr std::string_view kFrameworkPrefix = "Lumenframe: ";
constexpr std::string_view kAdvertisingPrefix = "Coinweave: ";

void WriteLine(std::string_view prefix, const std::string& message) {
    if (!SharedUtils::EnableLogs) return;
    std::string line;
    line.reserve(prefix.size() + message.size());
    line.append(prefix).append(message);
    engine::Log::Info(line);
}

}  // namespace

void SharedUtils::ShowMessage_LMF(const std::string& message) { WriteLine(kFrameworkPrefix, message); }
void SharedUtils::ShowWarning_LMF(const std::string& message) { WriteLine(kFrameworkPrefix, message); }
void SharedUtils::ShowError_LMF(const std::string& message) { WriteLine(kFrameworkPrefix, message); }
void SharedUtils::ShowMessage_AW(const std::string& message) { WriteLine(kAdvertisingPrefix, message); }
void SharedUtils::ShowWarning_AW(const std::string& message) { WriteLine(kAdvertisingPrefix, message); }
void SharedUtils::ShowError_AW(const std::string& message) { WriteLine(kAdvertisingPrefix, message); }

}  // namespace TovaniInteractive::Shared
