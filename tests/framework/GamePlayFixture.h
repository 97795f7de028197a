#pragma once

#include <memory>

#include "framework/LMF_GamePlay.h"
#include "framework/SaveFolder.h"
#include "game/GridManager.h"
#include "support/HeadlessWorld.h"
#include "support/LogCapture.h"

namespace testsupport {

/// A headless world with a fresh save folder, in which a test opens the shipped gameplay screen
/// and, when it needs one, an arena manager. Settings are the packaged ones unless a case holds
/// its own (LMFSettings::SetInstance); they are forgotten after every case.
class GamePlayFixture : public HeadlessWorld {
protected:
    void SetUp() override;
    void TearDown() override;

    /// The gameplay screen from its template; its activation runs at once.
    LMF_GamePlay& OpenScreen();
    /// An arena manager from its template (registered as GameManager's gManager), not started.
    GridManager& MakeGrid();
    /// Runs frames of 0.1 s real time until `seconds` of game time have passed, whatever the
    /// time scale.
    void GameSeconds(double seconds);
    /// Presses and releases the pointer over the centre of `object`'s widget, through Input.
    void Tap(const engine::GameObject& object);
    /// Whether `ref` names a live object active in the hierarchy.
    static bool Shown(const engine::Ref<engine::GameObject>& ref);
    float timeScale() { return world().time().timeScale; }

    std::unique_ptr<SaveFolder> folder;
    LogCapture log;
};

}  // namespace testsupport
