#pragma once

#include <string>
#include <vector>

#include "platform/app/Application.h"
#include "platform/sdk/native/NativeServices.h"
#include "support/HeadlessWorld.h"
#include "support/TempFolder.h"

namespace testsupport {

/// A headless world whose native services run on a temporary data folder, the packaged
/// sandbox settings and catalogue, and a clock the test moves by hand.
class NativeFixture : public HeadlessWorld {
protected:
    void SetUp() override {
        HeadlessWorld::SetUp();
        engine::Application::SetPersistentDataPath(folder.path());
        Restart();
    }

    /// Sets the services up again on the same data folder, as a new run of the game would.
    void Restart() { native().Reset(MakeSetup()); }

    engine::native::NativeServices::Setup MakeSetup() {
        auto setup = engine::native::NativeServices::DefaultSetup();
        setup.config = config;
        setup.dataFolder = folder.path();
        setup.clock = [this] { return now; };
        return setup;
    }

    engine::native::NativeServices& native() { return world().Service<engine::native::NativeServices>(); }

    TempFolder folder{"native"};
    /// Wall-clock seconds the services read: 2027-01-15, well after 1970.
    double now = 1800000000;
    engine::native::SandboxConfig config = engine::native::SandboxConfig::Load();
};

}  // namespace testsupport
