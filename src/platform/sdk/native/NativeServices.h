#pragma once

#include <filesystem>
#include <functional>
#include <memory>

#include "platform/core/WorldService.h"
#include "platform/sdk/native/AnswerScript.h"
#include "platform/sdk/native/Clipboard.h"
#include "platform/sdk/native/DialogHost.h"
#include "platform/sdk/native/GameServices.h"
#include "platform/sdk/native/NotificationPresenter.h"
#include "platform/sdk/native/ProductCatalogue.h"
#include "platform/sdk/native/SandboxBilling.h"
#include "platform/sdk/native/SandboxConfig.h"
#include "platform/sdk/native/SandboxNativeUi.h"
#include "platform/sdk/native/SandboxNotifications.h"

namespace engine {
class World;
}

namespace engine::native {

/// The native services of the platform (billing, system UI, notifications, game services) as
/// one world service, backed by the desktop sandbox. Game code asks for
/// `world.Service<native::NativeServices>()` and talks to the interfaces it hands out.
///
/// Created with the sandbox configuration and catalogue from the resources, the data folder
/// of Application and the system clock; Reset replaces them (tests, tools).
///
/// Each frame (FrameStep, after the physics steps and before Update), in this order:
///   1. dialogs: scripted and default answers, or the next dialog drawn in the window;
///   2. billing: slow approvals come due, then purchase, product and restore results;
///   3. system UI: share completions, the share notice taken down;
///   4. notifications: scripted events, the registration answer, notifications come due.
/// So a dialog answered in phase 1 has its purchase result delivered in the same frame.
class NativeServices : public WorldService {
public:
    static constexpr ServicePhase kPhase = ServicePhase::Delivery;

    /// Wall-clock seconds since 1970 (UTC).
    using Clock = std::function<double()>;

    struct Setup {
        SandboxConfig config;
        ProductCatalogue catalogue;
        /// Folder of the sandbox's files (the billing record and the notification schedule).
        std::filesystem::path dataFolder;
        Clock clock;
    };

    explicit NativeServices(World& world);
    ~NativeServices() override;

    /// Rebuilds every service from `setup`; waiting dialogs, results and answers are dropped.
    void Reset(Setup setup);
    /// The setup NativeServices(world) uses: resources, Application's data folder, system clock.
    static Setup DefaultSetup();
    static double SystemClock();

    /// Window mode: dialogs are drawn and wait for the player, due notifications also go to the
    /// desktop (when the configuration allows). Off headless.
    void SetWindowed(bool windowed);
    bool windowed() const { return windowed_; }

    Billing& billing() { return *billing_; }
    NativeUi& ui() { return *ui_; }
    LocalNotifications& notifications() { return *notifications_; }
    GameServices& gameServices() { return *gameServices_; }

    /// The sandbox behind the interfaces, for tests and script runners.
    AnswerScript& answers() { return answers_; }
    DialogHost& dialogs() { return *dialogs_; }
    Clipboard& clipboard() { return clipboard_; }
    NotificationPresenter& presenter() { return presenter_; }
    SandboxBilling& sandboxBilling() { return *billing_; }
    SandboxNativeUi& sandboxUi() { return *ui_; }
    SandboxNotifications& sandboxNotifications() { return *notifications_; }
    const SandboxConfig& config() const { return setup_.config; }

    void FrameStep(float dt) override;

private:
    void Build();

    World& world_;
    Setup setup_;
    bool windowed_ = false;
    AnswerScript answers_;
    Clipboard clipboard_;
    NotificationPresenter presenter_;
    std::unique_ptr<DialogHost> dialogs_;
    std::unique_ptr<SandboxBilling> billing_;
    std::unique_ptr<SandboxNativeUi> ui_;
    std::unique_ptr<SandboxNotifications> notifications_;
    std::unique_ptr<GameServices> gameServices_;
};

}  // namespace engine::native
