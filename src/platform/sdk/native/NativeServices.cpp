/*
 * Creates the sandbox services from one setup, connects them and pumps them once a frame. They
 * share the dialog host and the answer script, so the order in which they are built, torn down and
 * pumped matters. A reset replaces the services but keeps the clipboard, the presenter object and
 * the window mode.
 */
#include "platform/sdk/native/NativeServices.h"

#include <chrono>

#include "platform/app/Application.h"
#include "platform/core/World.h"

namespace engine::native {

double NativeServices::SystemClock() {
    return std::chrono::duration<double>(std::chrono::system_clock::now().time_since_epoch()).count();
}

// The configuration is loaded first because it names the product catalogue to load.
NativeServices::Setup NativeServices::DefaultSetup() {
    Setup setup;
    setup.config = SandboxConfig::Load();
    setup.catalogue = ProductCatalogue::Load(setup.config.productCatalogue);
    setup.dataFolder = Application::persistentDataPath();
    setup.clock = &NativeServices::SystemClock;
    return setup;
}

NativeServices::NativeServices(World& world) : world_(world), setup_(DefaultSetup()) { Build(); }

NativeServices::~NativeServices() = default;

void NativeServices::Reset(Setup setup) {
    // An empty std::function would throw when called, so a setup without a clock gets the system
    // one.
    if (!setup.clock) setup.clock = &NativeServices::SystemClock;
    // Services go before the host whose dialogs hold completions into them.
    notifications_.reset();
    ui_.reset();
    billing_.reset();
    dialogs_.reset();
    answers_.Clear();
    setup_ = std::move(setup);
    Build();
}

void NativeServices::Build() {
    const Clock clock = setup_.clock;
    // The host comes first, since billing and the system UI are handed a reference to it.
    dialogs_ = std::make_unique<DialogHost>(world_, answers_);
    billing_ = std::make_unique<SandboxBilling>(
        setup_.catalogue, setup_.config, setup_.dataFolder / BillingLedger::kFileName, clock, *dialogs_, answers_);
    ui_ = std::make_unique<SandboxNativeUi>(world_, *dialogs_, answers_, clipboard_, setup_.config, clock);
    notifications_ = std::make_unique<SandboxNotifications>(setup_.dataFolder / NotificationSchedule::kFileName, clock,
                                                            answers_, presenter_);
    gameServices_ = std::make_unique<GameServices>(setup_.config.leaderboards);
    // Applies the remembered mode to the new dialog host and to the new configuration's desktop
    // setting.
    SetWindowed(windowed_);
}

void NativeServices::SetWindowed(bool windowed) {
    windowed_ = windowed;
    dialogs_->modal = windowed;
    presenter_.desktop = windowed && setup_.config.desktopNotifications;
}

void NativeServices::FrameStep(float /*dt*/) {
    dialogs_->Pump();
    billing_->Pump();
    ui_->Pump();
    notifications_->Pump();
}

}  // namespace engine::native
