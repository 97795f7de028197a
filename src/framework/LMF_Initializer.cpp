/*
 * Posts the project's identity to the backend twice and lays the answers over the in-memory
 * settings. Start mirrors the settings into the shared data and launches the first request. A
 * readable project record updates the switches, refreshes the shared data and launches the
 * placements request as a second routine. The first routine then starts the ad layer whatever its
 * own request brought, without waiting for the placements. State passes between the two routines
 * only through LMFSettings.
 */
#include "framework/LMF_Initializer.h"

#include "ads/Adweave.h"
#include "framework/AdPlacementsServer.h"
#include "framework/LMFSettings.h"
#include "framework/LMFVariables.h"
#include "platform/app/Application.h"
#include "platform/core/World.h"
#include "platform/web/WebClient.h"
#include "shared/BackendAddresses.h"
#include "shared/BackendPost.h"
#include "shared/SharedUtils.h"

using namespace TovaniInteractive::Shared;

namespace {

constexpr const char* kNoProjectId = "Project Id hasn't been assigned. Please sync this project !";

std::string PlatformName() { return std::string(ToString(LMFSettings::GetPlatform())); }

}  // namespace

void LMF_Initializer::Start() {
    LMFSettings::OverrideSharedData();
    StartCoroutine(FetchProjectData());
}

std::string LMF_Initializer::ProjectTail() {
    return " for Project ID: " + std::to_string(LMFSettings::GetProjectID()) + " - Platform: " + PlatformName();
}

void LMF_Initializer::StartAdLayer() {
    if (Adweave* ads = Adweave::Instance()) ads->Initialize();
    else SharedUtils::ShowWarning_LMF("No ad layer to start: Adweave is not in the scene");
}

engine::Routine LMF_Initializer::FetchProjectData() {
    // -1 means no project number is set. Returning here also skips StartAdLayer at the end, so an
    // unassigned project gets neither requests nor ads.
    if (LMFSettings::GetProjectID() == -1) {
        SharedUtils::ShowError_LMF(kNoProjectId);
        co_return;
    }
    const engine::WebClient::FormFields form = {
        {"ProjectId", std::to_string(LMFSettings::GetProjectID())},
        {"Signature", LMFSettings::GetSignature()},
        {"Version", engine::Application::version()},
        {"Platform", PlatformName()},
    };
    BackendPost post(world().Service<engine::WebClient>(), BackendAddresses::Current().Backend(kProjectPath), form,
                     BackendPost::Family::Framework);
    co_await post;

    // Three endings matter: a backend error is reported, an answer is parsed, and anything else
    // falls through both branches straight to StartAdLayer.
    const BackendPost::Reply reply = post.Take();
    if (reply.ending == BackendPost::Ending::BackendError) {
        SharedUtils::ShowMessage_LMF("Project record not synced to server" + ProjectTail());
    } else if (reply.answered()) {
        std::string why, setAside;
        // On failure `why` carries the reason; on success `setAside` may still name parts that
        // were dropped, which earns a warning but does not stop the record from being applied.
        if (const auto v = LMFVariables::FromAnswer(reply.text, why, setAside)) {
            if (!setAside.empty())
                SharedUtils::ShowWarning_LMF("Project record from server" + ProjectTail() + ": " + setAside +
                                             "; taken as absent");
            LMFSettings::OverrideProjectSettings(v->TestAds, v->ShowAds, v->ShowCrossPromo, v->EnableLog, v->Campaign,
                                                 v->CampaignOverride);
            SharedUtils::ShowMessage_LMF("Project record fetched from server" + ProjectTail());
            // Start already ran this once with the authored values. It runs again because the
            // record has just changed the settings.
            LMFSettings::OverrideSharedData();
            StartCoroutine(FetchProjectPlacements());
        } else {
            SharedUtils::ShowWarning_LMF("Project record from server could not be read" + ProjectTail() + " (" + why +
                                         "); the authored settings stay in force");
        }
    }
    StartAdLayer();
}

// Started only after a good project record. Nothing is awaited by the caller, so the placements
// may arrive after the ad layer has been initialized.
engine::Routine LMF_Initializer::FetchProjectPlacements() {
    if (LMFSettings::GetProjectID() == -1) {
        SharedUtils::ShowError_LMF(kNoProjectId);
        co_return;
    }
    const engine::WebClient::FormFields form = {
        {"ProjectId", std::to_string(LMFSettings::GetProjectID())},
        {"Signature", LMFSettings::GetSignature()},
        {"Platform", PlatformName()},
    };
    // "failed" alone is no error in this answer.
    BackendPost post(world().Service<engine::WebClient>(), BackendAddresses::Current().Backend(kPlacementsPath), form,
                     BackendPost::Family::Framework, false);
    co_await post;

    const BackendPost::Reply reply = post.Take();
    if (reply.ending == BackendPost::Ending::BackendError) {
        SharedUtils::ShowMessage_LMF("Project ad placements were not synced to server" + ProjectTail());
    } else if (reply.answered()) {
        std::string why, setAside;
        if (auto placements = AdPlacementsServer::ListFromAnswer(reply.text, why, setAside)) {
            if (!setAside.empty())
                SharedUtils::ShowWarning_LMF("Project ad placements from server" + ProjectTail() + ": " + setAside +
                                             "; left out");
            // The list is replaced only once the whole answer has been parsed, so an unreadable
            // one leaves the authored placements untouched.
            LMFSettings::OverridePlacements(std::move(*placements));
            SharedUtils::ShowMessage_LMF("Project ad placements fetched from server" + ProjectTail());
        } else {
            SharedUtils::ShowWarning_LMF("Project ad placements from server could not be read" + ProjectTail() + " (" +
                                         why + "); the authored placements stay in force");
        }
    }
}
