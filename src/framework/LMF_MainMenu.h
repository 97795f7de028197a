#pragma once

#include <optional>
#include <string>

#include "framework/ButtonBindings.h"
#include "framework/FrameworkEnums.h"
#include "framework/ScreenAdGate.h"
#include "platform/core/Component.h"
#include "platform/core/GameObject.h"
#include "platform/core/Ref.h"
#include "platform/core/Routine.h"
#include "platform/json/JsonFields.h"
#include "platform/sdk/native/NativeEnums.h"

/// The main menu's controller. Each time the menu panel is shown it sets the default time
/// scale, runs the start-up handshake (which hides the settings and exit overlays), plays the
/// menu music and asks for the menu's ads: no full-screen ad on the first showing of a process,
/// one on every later showing; the banner half a second later; the cross-promotion video.
///
/// Once ads are removed for good (the save's RemoveAds) the REMOVE ADS button is hidden: at
/// once after the purchase or a restore, and at every later showing of the menu.
///
/// Template form (component "LMF_MainMenu"): "ShareMessage" (text), "SettingsScreen",
/// "ExitScreen" and "RemoveAdsButton" (child paths of the overlays and of that button), and
/// "controls" binding buttons to the handlers below by name. Native dialogs, the share sheet, the review prompt and
/// quitting go through the native services; links through engine::Links.
class LMF_MainMenu : public engine::Component {
public:
    std::string ShareMessage;
    engine::Ref<engine::GameObject> SettingsScreen;
    engine::Ref<engine::GameObject> ExitScreen;
    engine::Ref<engine::GameObject> RemoveAdsButton;
    Scenes CurrentScene = Scenes::GamePlay;  ///< Not read.

    /// RESET's question and its two buttons; only kResetButton resets.
    static constexpr const char* kResetTitle = "Reset your progress?";
    static constexpr const char* kResetMessage = "Your coins, levels and unlocked characters will be lost.";
    static constexpr const char* kResetButton = "Reset";
    static constexpr const char* kCancelButton = "Cancel";

    /// What a button with nowhere to go says, in a native alert with "Ok": a link no browser
    /// opened (none defined, refused, or the desktop's opener found nothing to open it with),
    /// and the leaderboard, which the desktop has no game services to show.
    static constexpr const char* kNoLinkTitle = "Cannot Open Link";
    static constexpr const char* kNoLinkMessage = "No browser could open this page.";
    static constexpr const char* kNoLeaderboardTitle = "Leaderboard Unavailable";
    static constexpr const char* kNoLeaderboardMessage = "There is no leaderboard service on this device.";

    void PlayGame();
    void ArcadeGame();
    void CustomGame();
    void PlayerSelection();
    void ShareGame();
    void FinishedSharing(engine::native::ShareResult result);
    void OpenSettingsScreen();
    void CloseSettingsScreen();
    void OpenExitScreen();
    void CloseExitScreen();
    void ExitGame();
    /// Reopens the ad layer's consent dialogue, where the player reviews or withdraws consent.
    void PrivacyDialogue();
    void OpenMoreGames();
    void RateGame();
    void Facebook();
    void Youtube();
    void Instagram();
    void RemoveAds();
    void RestorePurchases();
    /// Asks "Reset your progress?" (Reset, Cancel) with a native alert; Reset runs ResetProgress.
    void ResetGame();
    /// Clears the live save record, deletes the file and starts a fresh one (coins 0, level 1,
    /// no unlocks), in memory and on disk.
    static void ResetProgress();
    /// The click, when the leaderboard manager exists; then the kNoLeaderboard alert (the
    /// desktop has no leaderboard to open).
    void ShowLeaderBoard();
    /// The click: the one-shot ButtonPressed while the audio controller is available.
    void ButtonPressed();

    /// The text the share sheet is given (product, store, message).
    std::string ShareText() const;

    engine::Routine ShowBannerAfterDelay();

    void Configure(const engine::Json& j);

protected:
    void Awake() override;
    void OnEnable() override;
    void Update() override;
    void OnDestroy() override;

private:
    ScreenAdGate& adGate() { return ScreenAdGate::For(world()); }
    void InitializeController();
    void InitializeAds();
    /// Hides RemoveAdsButton while the save has ads removed (shows it again after a reset).
    void FollowRemoveAds();
    /// Opens `url` in the desktop's browser, or says kNoLink when nothing opens it.
    void OpenLink(const std::optional<std::string>& url);
    ButtonBindings::Action ActionNamed(const std::string& name);

    std::string settingsPath_ = "SettingsScreen";
    std::string exitPath_ = "ExitScreen";
    std::string removeAdsPath_ = "RemoveAdsButton";
    ButtonBindings bindings_;
};
