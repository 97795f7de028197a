/*
 * Translates game events into two kinds of SDK call: progression events through Progression() and
 * design events through CrossPromoEvent(). The public event methods only choose the status or
 * outcome and the parts, while these two helpers add what is common. InitializeAnalytics has to
 * come first, since it creates the SDK's scene object and starts the SDK. The SDK is looked up
 * through the world at each call, so no pointer to it is kept here.
 */
#include "ads/AW_GameAnalytics.h"

#include "platform/app/Application.h"
#include "platform/core/Log.h"
#include "platform/core/World.h"
#include "platform/resources/Resources.h"
#include "platform/sdk/Analytics.h"
#include "platform/sdk/SdkServices.h"
#include "shared/SharedUtils.h"

using namespace TovaniInteractive::Shared;
using engine::sdk::ProgressionStatus;

namespace {

engine::sdk::Analytics& Sdk(engine::World& world) { return engine::sdk::SdkServices::AnalyticsFor(world); }

// `parts` is taken by value, so the insertion at the front changes only this copy. With version
// "1.2", the parts {"Map", "7"} reach the SDK as {"1.2", "Map", "7"}.
void Progression(engine::World& world, ProgressionStatus status, std::vector<std::string> parts) {
    parts.insert(parts.begin(), engine::Application::version());
    Sdk(world).ProgressionEvent(status, parts);
}

}  // namespace

void AW_GameAnalytics::InitializeAnalytics() {
    SharedUtils::ShowMessage_AW("Setting up GameAnalytics !");
    const engine::Template* t = engine::Resources::LoadTemplate(kTemplatePath);
    if (!t) {
        engine::Log::Error(std::string("GameAnalytics: the resource ") + kTemplatePath +
                           " is missing or not an object template; analytics stays off");
        return;
    }
    // The object is created before Initialize, so it is already in the scene when the SDK starts.
    // Each call creates another one and sdkObject_ refers to the newest.
    sdkObject_ = &world().Instantiate(*t, &gameObject());
    Sdk(world()).Initialize();
}

void AW_GameAnalytics::SceneLoadEvent(const std::string& LevelName) {
    // The status is Start, as in LevelStartEvent, so a scene load and a level start differ only in
    // the text passed.
    Progression(world(), ProgressionStatus::Start, {LevelName});
    SharedUtils::ShowMessage_AW("GameAnalytics: Scene Started -> Scene Name : " + LevelName);
}

void AW_GameAnalytics::SceneLoadEvent(const std::string& LevelName, int LevelIndex) {
    const std::string level = std::to_string(LevelIndex);
    Progression(world(), ProgressionStatus::Start, {LevelName, level});
    SharedUtils::ShowMessage_AW("GameAnalytics: Scene Started -> Scene Name : " + LevelName + " | Level : " + level);
}

void AW_GameAnalytics::LevelStartEvent(const std::string& LevelIndex) {
    Progression(world(), ProgressionStatus::Start, {LevelIndex});
    SharedUtils::ShowMessage_AW("GameAnalytics: Level Start -> Level : " + LevelIndex);
}

void AW_GameAnalytics::LevelWinEvent(const std::string& LevelIndex) {
    Progression(world(), ProgressionStatus::Complete, {LevelIndex});
    SharedUtils::ShowMessage_AW("GameAnalytics: Level Win -> Level : " + LevelIndex);
}

void AW_GameAnalytics::LevelFailedEvent(const std::string& LevelIndex) {
    // The part is built as in LevelStartEvent and LevelWinEvent; only the status differs, so the
    // same level text ties an outcome to its start.
    Progression(world(), ProgressionStatus::Fail, {LevelIndex});
    SharedUtils::ShowMessage_AW("GameAnalytics: Level Fail -> Level : " + LevelIndex);
}

// The platform is read from SharedUtils::Platform at the time of the call, so equal arguments give
// a different identifier once that value changes.
std::string AW_GameAnalytics::CrossPromoEventId(AdTypes adType, const std::string& ApplicationName,
                                                const char* outcome) {
    return "TovnaiAds:" + std::string(ToString(adType)) + ":" + ApplicationName + ":" +
           std::string(ToString(SharedUtils::Platform)) + ":" + outcome;
}

void AW_GameAnalytics::CrossPromoEvent(AdTypes adType, const std::string& ApplicationName, const char* outcome) {
    // Only this identifier reaches the SDK. The log line below has its own wording and can change
    // without affecting what is counted.
    Sdk(world()).DesignEvent(CrossPromoEventId(adType, ApplicationName, outcome));
    SharedUtils::ShowMessage_AW("GameAnalytics: TovaniAds [" + std::string(ToString(adType)) + "] : " + outcome +
                                " -> Application Name : " + ApplicationName +
                                " Platform: " + std::string(ToString(SharedUtils::Platform)));
}

void AW_GameAnalytics::CrossPromoAdDisplayed(AdTypes adType, const std::string& ApplicationName) {
    // The word becomes the last part of the identifier, so changing it would count these events
    // under a new one.
    CrossPromoEvent(adType, ApplicationName, "Displayed");
}

void AW_GameAnalytics::CrossPromoAdClicked(AdTypes adType, const std::string& ApplicationName) {
    CrossPromoEvent(adType, ApplicationName, "Clicked");
}
