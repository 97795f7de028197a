/*
 * Points the game's backend and region addresses at a loopback server and installs known settings,
 * so requests made in a test end up in that server's record. SetUp starts the world first, then
 * redirects storage, addresses and settings; TearDown drops the world before undoing them. Until
 * and Settle drive frames so that network replies can arrive.
 */
#include "support/BackendWorld.h"

#include "ads/AWSettings.h"
#include "framework/LMFSettings.h"
#include "platform/app/Application.h"
#include "platform/core/GameObject.h"
#include "platform/prefs/PlayerPrefs.h"
#include "platform/web/WebClient.h"
#include "shared/BackendAddresses.h"
#include "shared/SharedUtils.h"
#include "support/NetworkFrames.h"

namespace testsupport {
namespace {

LMFSettings Authored() {
    LMFSettings s;
    s.ProjectID = 42;
    s.UserSignature = "sig-7f3a-secret";
    s.Platform = TovaniInteractive::Shared::Platforms::Google;
    s.EnableLogs = true;
    s.EnableAdvertisements = false;
    s.AdPlacement = {AdPlacements(true, TovaniInteractive::Shared::PlacementNames::MainMenu,
                                  TovaniInteractive::Shared::PlacementTypes::Network)};
    return s;
}

}  // namespace

void BackendWorld::SetUp() {
    HeadlessWorld::SetUp();
    // The folder is set before the reload, so preferences are read from this test's temporary
    // folder and not from an earlier path.
    engine::Application::SetPersistentDataPath(data_.path());
    engine::PlayerPrefs::Reload();
    engine::PlayerPrefs::DeleteAll();  // a case run again in the same test starts afresh too
    server.Clear();
    log.lines.clear();
    using TovaniInteractive::Shared::BackendAddresses;
    BackendAddresses::Reset();
    ASSERT_TRUE(BackendAddresses::OverrideBase(server.base()));
    ASSERT_TRUE(BackendAddresses::OverrideRegion(server.base() + kRegionPath));
    // The region address was redirected to this same server, so its reply has to be registered
    // here or the path would answer 404.
    server.Set(kRegionPath, {200, R"({"is_request_in_eea_or_unknown": false})", "application/json"});
    LMFSettings::SetInstance(Authored());
    AWSettings::ResetInstance();
    TovaniInteractive::Shared::SharedUtils::EnableLogs = true;
}

void BackendWorld::TearDown() {
    HeadlessWorld::TearDown();
    // Lets held replies go once the world is gone, so no request handler stays blocked on a test
    // that has ended.
    server.Release();
    LMFSettings::ResetInstance();
    AWSettings::ResetInstance();
    TovaniInteractive::Shared::BackendAddresses::Reset();
    TovaniInteractive::Shared::SharedUtils::EnableLogs = false;
    engine::PlayerPrefs::Reload();
}

Adweave& BackendWorld::AddAdLayer() {
    engine::GameObject& o = world().CreateObject("Adweave");
    return o.AddComponent<Adweave>();
}

bool BackendWorld::Until(const std::function<bool()>& done) { return FramesUntil(world(), done); }

bool BackendWorld::Settle() {
    return Until([this] {
        auto* web = world().FindService<engine::WebClient>();
        // A world with no web client has nothing pending and counts as settled, so this returns
        // without running a frame.
        return !web || web->pending() == 0;
    });
}

bool BackendWorld::LoggedPart(const std::string& part) const {
    for (const auto& l : log.lines)
        if (l.text.find(part) != std::string::npos) return true;
    return false;
}

}  // namespace testsupport
