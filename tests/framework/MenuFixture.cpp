/*
 * Puts a test into the gameplay scene and drives it through the pointer. SetUp prepares the world,
 * the save folder and the settings, then installs an ad gate whose hooks write requests as text
 * into `ads`, so that gate must be in place before OpenScene runs. Tap looks up a widget below a
 * root object and presses its centre, and the test reads the outcome through ui(), menu() or
 * Panel().
 */
#include "framework/MenuFixture.h"

#include "assembly/GamePlayScene.h"
#include "framework/LMFSettings.h"
#include "game/GameManager.h"
#include "platform/core/SceneManager.h"
#include "platform/input/Input.h"
#include "platform/links/Links.h"
#include "platform/ui/UiPointer.h"
#include "platform/ui/Widget.h"

namespace testsupport {

// The hooks capture `this`, so the AdCalls object must stay where it is and outlive the gates made
// from it.
ScreenAdGate AdCalls::Gate() {
    using TovaniInteractive::Shared::PlacementNames;
    ScreenAdGate g;
    g.ShowAds = [this](const AdPlacements& p) { calls.push_back("ShowAds " + std::string(ToString(p.PlacementName))); };
    g.ShowBanner = [this](PlacementNames n) { calls.push_back("ShowBanner " + std::string(ToString(n))); };
    g.HideBanner = [this] { calls.push_back("HideBanner"); };
    g.ShowCrosspromoVideo = [this] { calls.push_back("ShowCrosspromoVideo"); };
    g.HideCrosspromoVideo = [this] { calls.push_back("HideCrosspromoVideo"); };
    g.ShowCrosspromoNativeAd = [this] { calls.push_back("ShowCrosspromoNativeAd"); };
    g.HideCrosspromoNativeAd = [this] { calls.push_back("HideCrosspromoNativeAd"); };
    return g;
}

// Compares whole entries: "ShowAds" alone does not count "ShowAds MainMenu".
int AdCalls::Count(const std::string& call) const {
    int n = 0;
    for (const std::string& c : calls) n += c == call ? 1 : 0;
    return n;
}

void MenuFixture::SetUp() {
    HeadlessWorld::SetUp();
    folder = std::make_unique<SaveFolder>();
    LMFSettings::ResetInstance();
    engine::Links::ClearRecord();
    ScreenAdGate::For(world()) = ads.Gate();  // the menu asks for ads as soon as it is shown
}

void MenuFixture::TearDown() {
    folder.reset();
    LMFSettings::ResetInstance();
    engine::Links::ClearRecord();
    HeadlessWorld::TearDown();
}

void MenuFixture::SetFading(bool on) {
    // Works on a copy of the current settings, so the others keep their values when it is put
    // back.
    LMFSettings settings = LMFSettings::Instance();
    settings.FadeTransition = on;
    LMFSettings::SetInstance(settings);
}

void MenuFixture::OpenScene() {
    GameManager::Instance();  // the fader, as at process start
    GamePlayScene::Register(world());
    world().Service<engine::SceneManager>().LoadScene(GamePlayScene::kName);
}

LMF_InterfaceController& MenuFixture::ui() {
    LMF_InterfaceController* c = LMF_InterfaceController::Instance();
    EXPECT_NE(c, nullptr);
    return *c;
}

LMF_MainMenu& MenuFixture::menu() {
    LMF_MainMenu* m = world().FindObjectOfType<LMF_MainMenu>(true);
    EXPECT_NE(m, nullptr);
    return *m;
}

engine::GameObject& MenuFixture::Panel(const std::string& name) {
    // Activity is not checked, so a hidden panel is found too; children with the same name are
    // skipped.
    for (const auto& o : world().objects())
        if (o->IsAlive() && !o->parent() && o->name() == name) return *o;
    ADD_FAILURE() << "no panel " << name;
    // The failure is already recorded; the empty object only gives the caller a valid reference.
    return world().CreateObject(name);
}

void MenuFixture::Tap(const std::string& root, const std::string& path) {
    engine::GameObject* o = Panel(root).FindChildPath(path);
    ASSERT_NE(o, nullptr) << root << "/" << path;
    const engine::Widget* widget = o->GetComponent<engine::Widget>();
    ASSERT_NE(widget, nullptr);
    world().Service<engine::UiPointer>();
    const engine::Vector2 at = widget->ScreenRect().center();
    auto& input = world().Service<engine::Input>();
    // Press and release come with no frame between them; the frames that react to them run
    // afterwards.
    input.PointerDown(at);
    input.PointerUp(at);
    Frames(3);
}

}  // namespace testsupport
