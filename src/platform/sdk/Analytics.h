#pragma once

#include <string>
#include <vector>

namespace engine::sdk {

/// Status of a progression event.
enum class ProgressionStatus { Start, Complete, Fail };

/// An analytics SDK: progression events (a scene or level started, completed, failed), named by
/// up to three parts, and design events named by a colon-separated identifier. Events sent
/// before Initialize are dropped, as the vendors' SDKs drop them.
class Analytics {
public:
    virtual ~Analytics() = default;

    /// Starts the SDK; it takes its keys from its own configuration.
    virtual void Initialize() = 0;
    virtual bool IsInitialized() const = 0;
    /// `parts` has one to three entries, coarsest first (e.g. version, scene, level).
    virtual void ProgressionEvent(ProgressionStatus status, const std::vector<std::string>& parts) = 0;
    virtual void DesignEvent(const std::string& eventId) = 0;
};

const char* ToString(ProgressionStatus status);

}  // namespace engine::sdk
