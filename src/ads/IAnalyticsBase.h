#pragma once

namespace TovaniInteractive::Coinweave {

/// Brings up an analytics back end.
class IAnalyticsBase {
public:
    virtual ~IAnalyticsBase() = default;
    virtual void InitializeAnalytics() = 0;
};

}  // namespace TovaniInteractive::Coinweave
