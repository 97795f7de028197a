#pragma once

#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "framework/AdPlacements.h"
#include "framework/ButtonBindings.h"
#include "framework/FrameworkEnums.h"
#include "framework/UiBindings.h"
#include "platform/core/Component.h"
#include "platform/core/GameObject.h"
#include "platform/core/Ref.h"
#include "platform/json/JsonFields.h"
#include "platform/ui/Button.h"
#include "platform/ui/Text.h"

/// The character selection screen: two menus (runners, then neighbors), paging, each
/// character's name and, when locked, how to unlock it: by level, coins, in-app purchase or
/// either of the last two. The choice goes to CurrentRunner / CurrentNeighbor of the save, from
/// which the arena manager spawns the player's character. A rewarded video pays 20 coins;
/// every AdCounter-th opening asks for the selection screen's ad placement.
///
/// The characters are shown as their own templates turning on a stand in front of the main
/// camera ("CharacterStand", a root object made on the first opening); only their renderers
/// are copied, so the display objects never move, collide or think.
///
/// Bounds: currentPlayer is kept inside Players and its menu; the save's unlock list is padded
/// (first-run rule) before it is read, so no entry is read past either list.
///
/// Template form (component "LMF_PlayerSelection"): the settings under their own names;
///   "Players": [{"PlayerName", "PlayerInfo", "PurchaseType": "VirtualItem", "VirtualItemPrice",
///                "CurrencyItemPrice", "CurrencyItemIndex", "LevelRequired",
///                "Template": "PlayerRunners/RunnerA"}],
///   "ui": {"PlayerName": "<child path>", ...}, "playerHolders": [paths], "menuButtons": [paths],
///   "controls": [{"button": "<path>", "action": "SelectNext"}]   actions: ToggleMenu 0,
///   ToggleMenu 1, SelectPrevious, SelectNext, SelectPlayer, ShowRewardedVideo, BackButton.
class LMF_PlayerSelection : public engine::Component {
public:
    /// One selectable character.
    struct PlayerAttributes {
        std::string PlayerName;
        engine::Ref<engine::GameObject> PlayerObject;
        std::string PlayerInfo;
        ItemPurchaseTypes PurchaseType = ItemPurchaseTypes::None;
        int VirtualItemPrice = 0;
        float CurrencyItemPrice = 0;
        int CurrencyItemIndex = 0;
        int LevelRequired = 0;
        /// Resource path of the character's template, shown on the stand.
        std::string Template;

        const std::string& GetPlayerName() const { return PlayerName; }
        bool LevelBasedUnlock() const { return PurchaseType == ItemPurchaseTypes::LevelBased; }
        bool VirtualItemBasedUnlock() const {
            return PurchaseType == ItemPurchaseTypes::VirtualItem ||
                   PurchaseType == ItemPurchaseTypes::VirtualOrCurrencyItem;
        }
        bool CurrencyBasedUnlock() const {
            return PurchaseType == ItemPurchaseTypes::CurrencyItem ||
                   PurchaseType == ItemPurchaseTypes::VirtualOrCurrencyItem;
        }
    };

    static constexpr int kRewardedVideoCoins = 20;

    bool EnablePlayerInfo = false;
    std::vector<PlayerAttributes> Players;
    engine::Ref<engine::Text> PlayerName;
    engine::Ref<engine::GameObject> PlayerInfoObject;
    engine::Ref<engine::Text> PlayerInfoText;
    engine::Ref<engine::Text> CoinsAmount;
    engine::Ref<engine::Button> PurchaseButton_Virtual;
    engine::Ref<engine::Text> PurchaseAmount_Virtual;
    engine::Ref<engine::Button> PurchaseButton_Currency;
    engine::Ref<engine::Text> PurchaseAmount_Currency;
    engine::Ref<engine::Button> NextPlayer;
    engine::Ref<engine::Button> PreviousPlayer;
    engine::Ref<engine::GameObject> ChoosePlayer;
    int AdCounter = 3;  ///< Ad interval in openings. [Limit: >= 1]
    int currentPlayer = 0;
    int currentCounter = 1;
    engine::Ref<engine::Button> watchVideoButton;
    std::vector<engine::Ref<engine::GameObject>> playerHolders;
    std::vector<engine::Ref<engine::GameObject>> menuButtons;
    int currentMenu = 0;

    /// What the screen asks of the ad layer, unless a test puts recorders in: its placement goes
    /// through the placement gate (AdsManager); the rewarded video is asked of the mediation
    /// wrapper (Adweave) itself, whose OnRewardedVideoCompleted pays it. Without a live wrapper
    /// no video is available and none is shown.
    struct AdCalls {
        std::function<void(const AdPlacements&)> ShowAds;
        std::function<bool()> IsRewardedVideoAvailable;
        std::function<void()> ShowRewardedVideo;
    };
    AdCalls ads = DefaultAdCalls();
    static AdCalls DefaultAdCalls();
    /// The back button's switch to the main menu; empty: the panel switcher's
    /// ToggleSceneObjects(this panel, MainMenu).
    std::function<void()> showMainMenu;

    // Controls.
    void ToggleMenu(int menu);
    void SelectPrevious();
    void SelectNext();
    void SelectPlayer();
    /// Buys the shown character. One already available is refused before anything moves (the
    /// "Already Owned" alert): no coins are taken and no in-app purchase is started.
    void PurchasePlayer(ItemPurchaseTypes purchaseType);
    /// The in-app purchase started on this screen has been delivered: unlocks the character
    /// whose purchase was started (not the one shown now). Nothing when none was started.
    void PlayerPurchased();
    void ShowRewardedVideo();
    void RewardedVideoCompleted();
    /// Coins −= amount (the balance may go below zero), refresh, save.
    void DecreaseCoins(int amount);
    void BackButton();

    /// A delivery or restore changed the unlocks: refresh the view while the screen is shown.
    void Refresh();
    /// An in-app purchase failed: a character purchase started here is no longer pending.
    void PurchaseFailed(const std::string& productIdentifier);

    // Steps, public for tests.
    void InitializeController();
    void InitializePlayers();
    void InitializeAds();
    void GetPlayerInfo();
    /// Whether the shown character is available (IsPlayerUnlocked(currentPlayer)).
    bool IsPlayerUnlocked() const;
    /// Whether entry `index` of Players is available: by its unlock flag for the three bought
    /// kinds, by the save's level for LevelBased, always for None; false outside Players.
    bool IsPlayerUnlocked(int index) const;
    void SetSelectionButtonsState();
    void UpdateCoinsText();

    /// Number of runner templates of the arena manager (5 without one): the neighbor menu
    /// starts at this index of Players.
    int RunnerCount() const;
    /// First and last index of `menu` in Players.
    std::pair<int, int> MenuRange(int menu) const;
    /// Index of the character whose in-app purchase is pending, or -1.
    int pendingPurchase() const { return pendingPurchase_; }

    /// `price` with up to 7 significant digits, no trailing zeros, "." as the decimal point
    /// whatever the locale (2 shows as "2", 0.99 as "0.99").
    static std::string PriceText(float price);

    void Configure(const engine::Json& j);

protected:
    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;
    void OnDestroy() override;
    void Update() override;

private:
    void ButtonPressed();
    void BindUi();
    void BindControls();
    void BuildStand();
    void PlaceStand();
    void ShowDisplay(int index);
    void ClampCurrentPlayer();
    engine::GameObject* FindPath(const std::string& path);

    UiBindings ui_;
    std::vector<std::string> holderPaths_, menuButtonPaths_;
    ButtonBindings controls_;
    engine::Ref<engine::GameObject> stand_;
    int pendingPurchase_ = -1;
    bool subscribed_ = false;
};
