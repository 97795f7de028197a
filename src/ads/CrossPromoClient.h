#pragma once

#include "shared/SharedEnums.h"

/// What the mediation wrapper needs of the house-ads client: start its catalogue sync, tell
/// whether the catalogue is complete, show each house-ad view and take it down.
///
/// Each Show reports whether a view was actually put on the screen (false when the rotation
/// had nothing to show), so the placement gate can fall back to a network ad. The client is a
/// component on the wrapper's object (or, in tests, owned by the test) and lives at least as
/// long as the wrapper.
class CrossPromoClient {
public:
    virtual ~CrossPromoClient() = default;

    /// Starts the catalogue sync (done once, when mediation starts).
    virtual void TovaniAdsInit() = 0;
    /// The catalogue and its creatives are complete.
    virtual bool FetchCompleted() const = 0;

    virtual bool ShowIcon() = 0;
    virtual bool ShowBanner() = 0;
    virtual bool ShowInterstitial() = 0;
    /// The house video, with no player given (the view brings its own).
    virtual bool ShowVideo() = 0;
    virtual bool ShowNativeAd() = 0;
    virtual bool ShowVideoWithPosition(float PosX, float PosY) = 0;
    virtual bool ShowNativeAdWithPosition(float PosX, float PosY) = 0;
    virtual void DestroyAd(TovaniInteractive::Shared::AdTypes adtype) = 0;
};
