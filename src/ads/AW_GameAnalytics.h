#pragma once

#include <string>

#include "ads/IAnalyticsBase.h"
#include "ads/ICrossPromoEvents.h"
#include "ads/ILevelEvents.h"
#include "ads/ISceneEvents.h"
#include "platform/core/Component.h"
#include "platform/core/GameObject.h"
#include "platform/core/Ref.h"

/// Turns the game's scene, level and house-ad events into analytics SDK events. Added to the
/// mediation wrapper's object when mediation starts; the wrapper relays to it.
///
/// Progression events carry the application's version as their first part, so progress is
/// grouped by game version. House-ad design events are identified as
/// "TovnaiAds:<ad type>:<application>:<platform>:Displayed" (or ":Clicked"): the first part's
/// spelling is what the dashboards already count, and is kept. Texts are passed on unchecked
/// (an application name with ":" adds parts). Each SDK call comes before its log line.
class AW_GameAnalytics : public engine::Component,
                         public TovaniInteractive::Coinweave::IAnalyticsBase,
                         public TovaniInteractive::Coinweave::ISceneEvents,
                         public TovaniInteractive::Coinweave::ILevelEvents,
                         public TovaniInteractive::Coinweave::ICrossPromoEvents {
public:
    /// Resource of the analytics SDK's own scene object.
    static constexpr const char* kTemplatePath = "GameAnalytics/GameAnalytics";

    /// Logs "Setting up GameAnalytics !", instantiates the SDK's object as a child of this
    /// object and initialises the SDK. A missing template stops the set-up with an error: the
    /// SDK stays uninitialised (and drops later events).
    void InitializeAnalytics() override;

    void SceneLoadEvent(const std::string& LevelName) override;
    void SceneLoadEvent(const std::string& LevelName, int LevelIndex) override;
    void LevelStartEvent(const std::string& LevelIndex) override;
    void LevelWinEvent(const std::string& LevelIndex) override;
    void LevelFailedEvent(const std::string& LevelIndex) override;
    void CrossPromoAdDisplayed(TovaniInteractive::Shared::AdTypes adType, const std::string& ApplicationName) override;
    void CrossPromoAdClicked(TovaniInteractive::Shared::AdTypes adType, const std::string& ApplicationName) override;

    /// The design event identifier of a house-ad event; `outcome` is "Displayed" or "Clicked".
    static std::string CrossPromoEventId(TovaniInteractive::Shared::AdTypes adType, const std::string& ApplicationName,
                                         const char* outcome);

    /// The SDK's object, once set up.
    engine::GameObject* sdkObject() const { return sdkObject_.get(); }

private:
    void CrossPromoEvent(TovaniInteractive::Shared::AdTypes adType, const std::string& ApplicationName,
                         const char* outcome);

    engine::Ref<engine::GameObject> sdkObject_;
};
