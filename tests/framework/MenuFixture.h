#pragma once

#include <string>
#include <vector>

#include "framework/LMF_InterfaceController.h"
#include "framework/LMF_MainMenu.h"
#include "framework/SaveFolder.h"
#include "framework/ScreenAdGate.h"
#include "support/HeadlessWorld.h"
#include "support/LogCapture.h"

namespace testsupport {

/// Ad gate calls, in order ("ShowAds MainMenu", "ShowBanner MainMenu", "HideBanner", ...).
struct AdCalls {
    std::vector<std::string> calls;
    ScreenAdGate Gate();
    int Count(const std::string& call) const;
};

/// A headless world with a fresh save folder and the packaged settings, in which a test opens
/// the gameplay scene with its panels (main menu shown). Hooks and links are forgotten after
/// every case.
class MenuFixture : public HeadlessWorld {
protected:
    void SetUp() override;
    void TearDown() override;

    /// Loads the gameplay scene; screens record their ad calls in `ads` from the first showing.
    void OpenScene();
    /// Sets the fade switch (the packaged settings have it on).
    static void SetFading(bool on);
    LMF_InterfaceController& ui();
    LMF_MainMenu& menu();
    engine::GameObject& Panel(const std::string& name);
    static bool Shown(const engine::GameObject* o) { return o && o->activeInHierarchy(); }
    /// Presses the button at `path` below the root object `root` through the pointer.
    void Tap(const std::string& root, const std::string& path);
    /// Lets a faded switch finish (fade-out, switch, fade-in).
    void FadeThrough() { Seconds(1.0f); }

    std::unique_ptr<SaveFolder> folder;
    LogCapture log;
    AdCalls ads;
};

}  // namespace testsupport
