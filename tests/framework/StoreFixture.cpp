/*
 * Builds the store tests' world in dependency order: the save folder comes first, the native
 * services are set up on it, and the game is initialized last. Panels are then instantiated from
 * templates on demand, and the alert helpers step frames, so a dialog raised during a frame can be
 * read and answered by the test.
 */
#include "framework/StoreFixture.h"

#include "framework/LMFSettings.h"
#include "game/GameManager.h"
#include "platform/core/World.h"
#include "platform/resources/Resources.h"

namespace testsupport {

namespace {

template <class T>
T& Make(engine::World& world, const char* path) {
    const engine::Template* t = engine::Resources::LoadTemplate(path);
    EXPECT_NE(t, nullptr) << path;
    engine::GameObject& o = world.Instantiate(*t);
    T* c = o.GetComponent<T>();
    EXPECT_NE(c, nullptr) << path;
    return *c;
}

}  // namespace

void StoreFixture::SetUp() {
    HeadlessWorld::SetUp();
    folder = std::make_unique<SaveFolder>();
    LMFSettings::ResetInstance();
    RestartNative();
    GameManager::Instance().InitializeGame();
}

void StoreFixture::TearDown() {
    LMFSettings::ResetInstance();
    folder.reset();
    HeadlessWorld::TearDown();
}

// Needs `folder` to exist already. The clock lambda reads `now` at each call, so a test moves time
// by assigning `now`, with no restart.
void StoreFixture::RestartNative() {
    auto setup = engine::native::NativeServices::DefaultSetup();
    setup.dataFolder = folder->dir();
    setup.clock = [this] { return now; };
    native().Reset(std::move(setup));
    native().SetWindowed(true);
}

// A line that does not parse fails the test but ends only this helper; the calling test body runs
// on.
void StoreFixture::Script(const std::string& line) {
    std::string error;
    ASSERT_TRUE(native().answers().ParseLine(line, error)) << error;
}

LMF_InAppController& StoreFixture::MakePurchases() {
    return Make<LMF_InAppController>(world(), "Game/FrameworkServices");
}

LMF_StoreManager& StoreFixture::MakeStore() { return Make<LMF_StoreManager>(world(), "Game/Store"); }

LMF_PlayerSelection& StoreFixture::MakeSelection() {
    auto& selection = Make<LMF_PlayerSelection>(world(), "Game/PlayerSelection");
    // The hooks capture `this`, so changing `videoAvailable` later alters the next answer.
    selection.ads.ShowAds = [this](const AdPlacements&) { ++adRequests; };
    selection.ads.IsRewardedVideoAvailable = [this] { return videoAvailable; };
    selection.ads.ShowRewardedVideo = [this] { ++videosShown; };
    return selection;
}

StoreFixture::Alert StoreFixture::NextAlert() {
    // Looks before stepping: an alert already shown costs no frame, while finding none costs four.
    for (int i = 0; i < 4; ++i) {
        if (const engine::native::DialogRequest* d = native().dialogs().shown())
            return {d->title, d->message, d->buttons.empty() ? std::vector<std::string>{"Ok"} : d->buttons};
        Frames(1);
    }
    return {};
}

void StoreFixture::Press(const std::string& label) {
    EXPECT_TRUE(native().dialogs().Press(label)) << label;
    Frames(1);
}

std::vector<StoreFixture::Alert> StoreFixture::DrainAlerts() {
    std::vector<Alert> alerts;
    // An empty title ends the loop. Press runs a frame, which lets a follow-up alert appear before
    // the next look.
    for (Alert a = NextAlert(); !a.title.empty(); a = NextAlert()) {
        alerts.push_back(a);
        Press(a.buttons.front());
    }
    return alerts;
}

// Returns a copy in `PlayersData` order, so results from before and after a purchase can be
// compared.
std::vector<bool> StoreFixture::Unlocks() const {
    std::vector<bool> out;
    for (const PlayerData& p : SaveData::Instance()->PlayersData) out.push_back(p.isUnlocked);
    return out;
}

}  // namespace testsupport
