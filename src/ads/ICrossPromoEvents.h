#pragma once

#include <string>

#include "shared/SharedEnums.h"

namespace TovaniInteractive::Coinweave {

/// A house ad of `adType` promoting `ApplicationName` was shown or clicked.
class ICrossPromoEvents {
public:
    virtual ~ICrossPromoEvents() = default;
    virtual void CrossPromoAdDisplayed(Shared::AdTypes adType, const std::string& ApplicationName) = 0;
    virtual void CrossPromoAdClicked(Shared::AdTypes adType, const std::string& ApplicationName) = 0;
};

}  // namespace TovaniInteractive::Coinweave
