/*
 * Prepares the world, save folder and settings for gameplay-screen tests, and gives them helpers
 * that instantiate templates, run frames by game time and send taps through Input.
 */
#include "framework/GamePlayFixture.h"

#include "framework/LMFSettings.h"
#include "platform/input/Input.h"
#include "platform/resources/Resources.h"
#include "platform/ui/ScreenLayout.h"
#include "platform/ui/Widget.h"

namespace testsupport {

void GamePlayFixture::SetUp() {
    HeadlessWorld::SetUp();
    folder = std::make_unique<SaveFolder>();
    LMFSettings::ResetInstance();
}

// The folder goes first and the world last, the reverse of SetUp.
void GamePlayFixture::TearDown() {
    folder.reset();
    LMFSettings::ResetInstance();
    HeadlessWorld::TearDown();
}

LMF_GamePlay& GamePlayFixture::OpenScreen() {
    const engine::Template* t = engine::Resources::LoadTemplate("Game/GamePlayScreen");
    EXPECT_NE(t, nullptr);
    return *world().Instantiate(*t).GetComponent<LMF_GamePlay>();
}

GridManager& GamePlayFixture::MakeGrid() {
    const engine::Template* t = engine::Resources::LoadTemplate("Game/GridManager");
    EXPECT_NE(t, nullptr);
    return *world().Instantiate(*t).GetComponent<GridManager>();
}

void GamePlayFixture::GameSeconds(double seconds) {
    // The end lies on the game clock while each frame lasts 0.1 s of real time: at a time scale of
    // 0.5, one game second takes 20 frames. The scale must be above 0 for the loop to end. The
    // 1e-9 slack keeps a rounding shortfall from costing an extra frame.
    const double end = world().time().time + seconds;
    while (world().time().time < end - 1e-9) world().Frame(0.1f);
}

void GamePlayFixture::Tap(const engine::GameObject& object) {
    const engine::Widget* widget = object.GetComponent<engine::Widget>();
    ASSERT_NE(widget, nullptr) << object.name() << " has no widget";
    const engine::Vector2 at = widget->ScreenRect().center();
    auto& input = world().Service<engine::Input>();
    // Press and release are both queued at the same point before the frames run.
    input.PointerDown(at);
    input.PointerUp(at);
    world().RunFrames(2, kFrame);
}

bool GamePlayFixture::Shown(const engine::Ref<engine::GameObject>& ref) {
    const engine::GameObject* o = ref.get();
    return o && o->activeInHierarchy();
}

}  // namespace testsupport
