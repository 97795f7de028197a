/*
 * Runs the main menu: its buttons, sub-screens, ads and save reset. Awake resolves the child
 * objects and binds each control to a handler through ActionNamed. Each enabling restores the time
 * scale, initializes the game, starts the menu music and brings up the ads, while Update keeps the
 * remove-ads button in step with the save. Handlers pass their work on: panel switches to
 * LMF_InterfaceController, purchases and consent to FrameworkHooks, dialogs to the native
 * services. Answers that come back later reach the menu through a Ref, which is checked before
 * use.
 */
#include "framework/LMF_MainMenu.h"

#include "framework/FrameworkCalls.h"
#include "framework/FrameworkHooks.h"
#include "framework/LMFSettings.h"
#include "framework/LMF_InterfaceController.h"
#include "framework/LMF_SFXController.h"
#include "framework/LMF_SaveSystem.h"
#include "framework/SaveData.h"
#include "game/GameManager.h"
#include "game/GridManager.h"
#include "platform/app/Application.h"
#include "platform/core/World.h"
#include "platform/links/Links.h"
#include "platform/sdk/native/NativeServices.h"
#include "platform/ui/WidgetRefs.h"
#include "shared/SharedUtils.h"

using engine::SetActive;
using TovaniInteractive::Shared::PlacementNames;
using TovaniInteractive::Shared::Platforms;
using TovaniInteractive::Shared::SharedUtils;

void LMF_MainMenu::Configure(const engine::Json& j) {
    engine::Read(j, "ShareMessage", ShareMessage);
    engine::Read(j, "SettingsScreen", settingsPath_);
    engine::Read(j, "ExitScreen", exitPath_);
    engine::Read(j, "RemoveAdsButton", removeAdsPath_);
    bindings_.Configure(j, "LMF_MainMenu");
}

void LMF_MainMenu::Awake() {
    SettingsScreen = ResolvePath(gameObject(), settingsPath_, "LMF_MainMenu");
    ExitScreen = ResolvePath(gameObject(), exitPath_, "LMF_MainMenu");
    RemoveAdsButton = ResolvePath(gameObject(), removeAdsPath_, "LMF_MainMenu");
    bindings_.Bind(gameObject(), this, [this](const std::string& name) { return ActionNamed(name); });
}

// The bound actions capture this menu, so they must be unbound before it goes.
void LMF_MainMenu::OnDestroy() { bindings_.Unbind(gameObject(), this); }

// Matches the template's action name exactly, including case, against a table built once, and
// wraps the member function in a closure on this menu. A new button action needs an entry here; an
// unknown name yields an empty action.
ButtonBindings::Action LMF_MainMenu::ActionNamed(const std::string& name) {
    using Handler = void (LMF_MainMenu::*)();
    static const std::pair<const char*, Handler> kHandlers[] = {
        {"PlayGame", &LMF_MainMenu::PlayGame},
        {"ArcadeGame", &LMF_MainMenu::ArcadeGame},
        {"CustomGame", &LMF_MainMenu::CustomGame},
        {"PlayerSelection", &LMF_MainMenu::PlayerSelection},
        {"ShareGame", &LMF_MainMenu::ShareGame},
        {"OpenSettingsScreen", &LMF_MainMenu::OpenSettingsScreen},
        {"CloseSettingsScreen", &LMF_MainMenu::CloseSettingsScreen},
        {"OpenExitScreen", &LMF_MainMenu::OpenExitScreen},
        {"CloseExitScreen", &LMF_MainMenu::CloseExitScreen},
        {"ExitGame", &LMF_MainMenu::ExitGame},
        {"PrivacyDialogue", &LMF_MainMenu::PrivacyDialogue},
        {"OpenMoreGames", &LMF_MainMenu::OpenMoreGames},
        {"RateGame", &LMF_MainMenu::RateGame},
        {"Facebook", &LMF_MainMenu::Facebook},
        {"Youtube", &LMF_MainMenu::Youtube},
        {"Instagram", &LMF_MainMenu::Instagram},
        {"RemoveAds", &LMF_MainMenu::RemoveAds},
        {"RestorePurchases", &LMF_MainMenu::RestorePurchases},
        {"ResetGame", &LMF_MainMenu::ResetGame},
        {"ShowLeaderBoard", &LMF_MainMenu::ShowLeaderBoard},
    };
    for (const auto& [handlerName, handler] : kHandlers)
        if (name == handlerName) return [this, h = handler] { (this->*h)(); };
    return {};
}

void LMF_MainMenu::OnEnable() {
    world().time().timeScale = LMFSettings::GetDefaultTimeScale();
    GameManager& game = GameManager::Instance();
    // Subscribed before InitializeGame, because an event raised inside that call would otherwise
    // be missed.
    game.OnGameInitialized.Add(this, &LMF_MainMenu::InitializeController);
    game.InitializeGame();
    if (game.IsSFXControllerAvailable())
        if (LMF_SFXController* sfx = LMF_SFXController::Instance()) sfx->PlayMusicLoop(SoundType::MenusMusic);
    InitializeAds();
    FollowRemoveAds();
}

// Polling each frame lets a purchase, a restore or a reset show on the button without any of them
// having to notify the menu.
void LMF_MainMenu::Update() { FollowRemoveAds(); }

void LMF_MainMenu::FollowRemoveAds() {
    const SaveData* save = SaveData::Instance();
    engine::GameObject* button = RemoveAdsButton.get();
    // The button should be active exactly when RemoveAds is false, so equal values mean it is out
    // of step. For example, RemoveAds true with an active button hides it; once they differ, later
    // frames change nothing. Without a save the button is left alone.
    if (save && button && button->activeSelf() == save->RemoveAds) button->SetActive(!save->RemoveAds);
}

void LMF_MainMenu::InitializeController() {
    // Unsubscribes itself first, so one enabling gives at most one call; OnEnable subscribes again
    // the next time.
    GameManager::Instance().OnGameInitialized.Remove(this, &LMF_MainMenu::InitializeController);
    SetActive(SettingsScreen, false);
    SetActive(ExitScreen, false);
}

void LMF_MainMenu::InitializeAds() {
    const std::optional<AdPlacements> placement = LMFSettings::GetPlacementByName(PlacementNames::MainMenu);
    // A missing placement ends the method, so the banner and the cross-promo video are skipped as
    // well.
    if (!placement) {
        SharedUtils::ShowWarning_LMF("Placement not defined for MainMenu in LMFSettings !");
        return;
    }
    GameManager& game = GameManager::Instance();
    // The first launch uses up its flag instead of showing the placement's ads. The banner and the
    // cross-promo video below still follow, and the next enabling shows everything.
    if (game.FirstLaunch) game.FirstLaunch = false;
    else adGate().ShowAds(*placement);
    StartCoroutine(ShowBannerAfterDelay());
    adGate().ShowCrosspromoVideo();
}

engine::Routine LMF_MainMenu::ShowBannerAfterDelay() {
    adGate().HideBanner();
    co_await engine::WaitForSeconds{0.5f};
    // Looked up again rather than passed in, since LMF_Initializer may have replaced the placement
    // list during the half-second wait.
    if (const std::optional<AdPlacements> placement = LMFSettings::GetPlacementByName(PlacementNames::MainMenu))
        adGate().ShowBanner(placement->PlacementName);
}

void LMF_MainMenu::ButtonPressed() {
    if (!GameManager::Instance().IsSFXControllerAvailable()) return;
    if (LMF_SFXController* sfx = LMF_SFXController::Instance()) sfx->PlaySingleSFX(SoundType::ButtonPressed);
}

void LMF_MainMenu::PlayGame() {
    ButtonPressed();
    if (LMF_InterfaceController* ui = LMF_InterfaceController::Instance()) ui->GameSelection();
    // The video belongs to the menu panel, so handlers that cover or leave the menu hide it.
    // InitializeAds shows it again when the menu is next enabled.
    adGate().HideCrosspromoVideo();
}

void LMF_MainMenu::ArcadeGame() {
    // A second tap while the first switch still fades would lay out the same arena twice.
    if (LMF_InterfaceController::IsSwitching()) return;
    ButtonPressed();
    if (LMF_InterfaceController* ui = LMF_InterfaceController::Instance()) ui->StartGamePlay();
    if (GridManager* grid = GameManager::Instance().gManager.get()) grid->StartArcade();
}

void LMF_MainMenu::CustomGame() {
    ButtonPressed();
    if (LMF_InterfaceController* ui = LMF_InterfaceController::Instance()) ui->StartCustomGame();
}

void LMF_MainMenu::PlayerSelection() {
    ButtonPressed();
    if (LMF_InterfaceController* ui = LMF_InterfaceController::Instance()) ui->StartPlayerSelection();
    adGate().HideCrosspromoVideo();
}

// With product name "Game" and message "Try it", the text is "Game - ", the platform's name, "
// Store ", a line break and "Try it".
std::string LMF_MainMenu::ShareText() const {
    return engine::Application::productName() + " - " + std::string(ToString(LMFSettings::GetPlatform())) +
           " Store \n" + ShareMessage;
}

void LMF_MainMenu::ShareGame() {
    // A platform without a rating address shares the text with an empty link.
    const std::string link = LMFSettings::GetRateUsURL().value_or("");
    // The sheet answers later, possibly after the menu is destroyed, so the callback holds a Ref
    // and drops the result when it is empty.
    engine::Ref<LMF_MainMenu> self(this);
    world().Service<engine::native::NativeServices>().ui().ShowShareSheet(ShareText(), link,
                                                                          [self](engine::native::ShareResult result) {
                                                                              if (LMF_MainMenu* menu = self.get())
                                                                                  menu->FinishedSharing(result);
                                                                          });
}

void LMF_MainMenu::FinishedSharing(engine::native::ShareResult result) {
    // Only a completed share thanks the player: a closed sheet says nothing, and neither does
    // a failed one (it must not read as a success).
    if (result != engine::native::ShareResult::Completed) return;
    world().Service<engine::native::NativeServices>().ui().ShowAlert("Share Successfull",
                                                                     "Thank you for sharing our game.", {"Ok"});
}

void LMF_MainMenu::OpenSettingsScreen() {
    ButtonPressed();
    SetActive(SettingsScreen, true);
    adGate().HideCrosspromoVideo();
}

void LMF_MainMenu::CloseSettingsScreen() {
    ButtonPressed();
    SetActive(SettingsScreen, false);
}

void LMF_MainMenu::OpenExitScreen() {
    ButtonPressed();
    SetActive(ExitScreen, true);
}

void LMF_MainMenu::CloseExitScreen() {
    ButtonPressed();
    SetActive(ExitScreen, false);
}

void LMF_MainMenu::ExitGame() { world().Service<engine::native::NativeServices>().ui().Quit(); }

void LMF_MainMenu::PrivacyDialogue() { world().Service<FrameworkHooks>().ShowConsentDialogue(); }

void LMF_MainMenu::OpenMoreGames() {
    ButtonPressed();
    OpenLink(LMFSettings::GetMoreGamesURL());
}

// Google and Apple use the native review prompt, Amazon opens its store link, and UDP does
// nothing.
void LMF_MainMenu::RateGame() {
    switch (LMFSettings::GetPlatform()) {
        case Platforms::Google:
        case Platforms::Apple: world().Service<engine::native::NativeServices>().ui().ShowReviewPrompt(); break;
        case Platforms::Amazon: OpenLink(LMFSettings::GetRateUsURL()); break;
        case Platforms::UDP: break;
    }
}

void LMF_MainMenu::OpenLink(const std::optional<std::string>& url) {
    // The opener may fail after the menu (and its world) are gone: then nobody is told.
    engine::Ref<LMF_MainMenu> self(this);
    // One handler serves every way of failing: no address, a refusal reported by the return value,
    // and a failure that OpenURL reports later through the callback.
    auto nowhere = [self] {
        if (LMF_MainMenu* menu = self.get()) frameworkcalls::ShowAlert(menu->world(), kNoLinkTitle, kNoLinkMessage);
    };
    if (!url || url->empty()) {
        SharedUtils::ShowWarning_LMF("No link is defined for this button !");
        nowhere();
    } else if (!engine::Links::OpenURL(*url, nowhere)) {
        nowhere();
    }
}

void LMF_MainMenu::Facebook() { OpenLink(LMFSettings::GetFacebookURL()); }
void LMF_MainMenu::Youtube() { OpenLink(LMFSettings::GetYoutubeURL()); }
void LMF_MainMenu::Instagram() { OpenLink(LMFSettings::GetInstagramURL()); }

void LMF_MainMenu::RemoveAds() {
    ButtonPressed();
    // 0 is the remove-ads product's index in the billing catalogue, so reordering that catalogue
    // would make this button sell something else.
    world().Service<FrameworkHooks>().BuyProduct(0);
}

void LMF_MainMenu::RestorePurchases() {
    ButtonPressed();
    world().Service<FrameworkHooks>().RestorePurchases();
}

void LMF_MainMenu::ResetGame() {
    // One tap would wipe coins, levels and unlocks: the player confirms first, and only the
    // confirming button resets. The reset needs nothing of the menu, so it runs even when the
    // menu is gone by the time the answer comes.
    world().Service<engine::native::NativeServices>().ui().ShowAlert(
        kResetTitle, kResetMessage, {kResetButton, kCancelButton}, [](const std::string& button) {
            if (button == kResetButton) ResetProgress();
        });
}

// The order matters. The live save is dropped and the stored progress deleted before a fresh
// instance is created and loaded; loading before the deletion would bring the old progress back.
// The SaveData instance is replaced, so pointers to the earlier one must not be kept;
// FollowRemoveAds fetches it anew on each call for that reason.
void LMF_MainMenu::ResetProgress() {
    SaveData::ClearInstance();
    LMF_SaveSystem::DeleteProgress();
    SaveData::CreateInstance();
    LMF_SaveSystem::LoadProgress();
}

void LMF_MainMenu::ShowLeaderBoard() {
    if (world().Service<FrameworkHooks>().ShowLeaderBoard()) ButtonPressed();
    frameworkcalls::ShowAlert(world(), kNoLeaderboardTitle, kNoLeaderboardMessage);
}
