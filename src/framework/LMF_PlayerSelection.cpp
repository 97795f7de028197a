/*
 * Runs the character selection screen, where one Players list serves two menus: runners occupy the
 * front of the list and neighbours the rest. OnEnable prepares the save data, opens the runner
 * menu and handles ads; browsing moves currentPlayer within the range from MenuRange, and
 * GetPlayerInfo redraws from it. Choices, coins and unlocks live in SaveData, and the methods that
 * change them write it through LMF_SaveSystem. A coin purchase finishes inside PurchasePlayer,
 * whereas a money purchase leaves its index in pendingPurchase_ until PlayerPurchased,
 * PurchaseFailed or Refresh settles it.
 */
#include "framework/LMF_PlayerSelection.h"

#include <algorithm>
#include <charconv>

#include "ads/AdsManager.h"
#include "ads/Adweave.h"
#include "framework/FrameworkCalls.h"
#include "framework/LMFSettings.h"
#include "framework/LMF_InAppController.h"
#include "framework/LMF_InterfaceController.h"
#include "framework/LMF_SaveSystem.h"
#include "framework/SaveData.h"
#include "game/GameManager.h"
#include "game/GridManager.h"
#include "platform/core/World.h"
#include "platform/ui/WidgetRefs.h"
#include "shared/SharedUtils.h"

using TovaniInteractive::Shared::PlacementNames;

using engine::SetActive;
using engine::SetInteractable;
using engine::SetText;

namespace {

constexpr int kDefaultRunnerCount = 5;

// Creates the record when none exists, so callers always get something to read and write.
// IsPlayerUnlocked asks for Instance directly instead, and treats a missing record as locked.
SaveData& Save() {
    if (SaveData* s = SaveData::Instance()) return *s;
    return SaveData::CreateInstance();
}

}  // namespace

// The ad layer is reached through replaceable functions. The wrapper is looked up at each call,
// not captured, so it may appear or vanish later; without it no video is available and showing one
// does nothing.
LMF_PlayerSelection::AdCalls LMF_PlayerSelection::DefaultAdCalls() {
    return {&AdsManager::ShowAds,
            [] {
                Adweave* wrapper = Adweave::Instance();
                return wrapper && wrapper->IsRewardedVideoAvailable();
            },
            [] {
                if (Adweave* wrapper = Adweave::Instance()) wrapper->ShowRewardedVideo();
            }};
}

std::string LMF_PlayerSelection::PriceText(float price) {
    char buffer[32];
    // Seven significant digits hide the float's rounding error: 4.99f is stored as about
    // 4.98999977 and still prints as "4.99". The general format also drops trailing zeros, and
    // to_chars ignores the locale.
    const auto [end, ec] = std::to_chars(buffer, buffer + sizeof buffer, price, std::chars_format::general, 7);
    return ec == std::errc() ? std::string(buffer, end) : std::string("0");
}

int LMF_PlayerSelection::RunnerCount() const {
    if (const GridManager* grid = GameManager::Instance().gManager.get()) return grid->RunnerCount();
    return kDefaultRunnerCount;
}

// Returns inclusive first and last indices. With 12 players and 5 runners, menu 0 gives 0 to 4 and
// menu 1 gives 5 to 11. A menu without characters comes back with first greater than last: no
// players at all gives 0 to -1. Callers have to allow for that.
std::pair<int, int> LMF_PlayerSelection::MenuRange(int menu) const {
    const int count = static_cast<int>(Players.size());
    const int runners = std::clamp(RunnerCount(), 0, count);
    if (menu == 1) return {runners, count - 1};
    return {0, runners - 1};
}

void LMF_PlayerSelection::ClampCurrentPlayer() {
    const auto [first, last] = MenuRange(currentMenu);
    // std::clamp is undefined when its low bound exceeds the high one, so an empty menu falls back
    // to the whole list, or to 0 when the list is empty too.
    if (first > last) {
        currentPlayer = std::clamp(currentPlayer, 0, std::max(0, static_cast<int>(Players.size()) - 1));
        return;
    }
    currentPlayer = std::clamp(currentPlayer, first, last);
}

void LMF_PlayerSelection::OnEnable() {
    // Comes before ToggleMenu so that the save is padded for the current roster before the menu is
    // drawn.
    InitializeController();
    ToggleMenu(0);
    if (!subscribed_) {
        Adweave::OnRewardedVideoCompleted.Add(this, &LMF_PlayerSelection::RewardedVideoCompleted);
        subscribed_ = true;
    }
    // Availability is sampled here, as the screen opens; no other code in these methods updates
    // the button.
    SetInteractable(watchVideoButton, ads.IsRewardedVideoAvailable && ads.IsRewardedVideoAvailable());
    InitializeAds();
}

void LMF_PlayerSelection::OnDisable() {
    if (subscribed_) Adweave::OnRewardedVideoCompleted.Remove(this, &LMF_PlayerSelection::RewardedVideoCompleted);
    subscribed_ = false;
    // Hides each character's object, since the display object shown last would otherwise stay
    // active after the screen closes.
    for (const PlayerAttributes& p : Players) SetActive(p.PlayerObject, false);
}

void LMF_PlayerSelection::InitializeController() {
    UpdateCoinsText();
    InitializePlayers();
    GetPlayerInfo();
}

// Spaces out the ad by counting openings. With AdCounter 3 and the counter at 0, the first opening
// shows the ad, the second and third just count, and the third resets to 0, so the fourth shows it
// again. An undefined placement still uses up its turn.
void LMF_PlayerSelection::InitializeAds() {
    const std::optional<AdPlacements> placement = LMFSettings::GetPlacementByName(PlacementNames::PlayerSelection);
    const int c = currentCounter;
    currentCounter = c + 1;
    if (c == 0) {
        if (placement) {
            if (ads.ShowAds) ads.ShowAds(*placement);
        } else {
            TovaniInteractive::Shared::SharedUtils::ShowWarning_LMF(
                "Placement not defined for PlayerSelection in LMFSettings !");
        }
    } else if (c + 1 == AdCounter) {
        currentCounter = 0;
    }
}

void LMF_PlayerSelection::InitializePlayers() {
    LMFSettings::SetTotalPlayers(static_cast<int>(Players.size()));
    frameworkcalls::PadPlayersData(static_cast<int>(Players.size()));
    LMF_SaveSystem::SaveProgress();
}

// Opens a menu on the game's current character if it belongs there, otherwise on the menu's first
// one. With 5 runners and CurrentPlayer 7, the neighbour menu starts at 7 and the runner menu at
// 0.
void LMF_PlayerSelection::ToggleMenu(int menu) {
    currentMenu = menu;
    const int current = GameManager::Instance().CurrentPlayer;
    const int neighbors = RunnerCount();
    if (menu == 1) currentPlayer = current >= neighbors ? current : neighbors;
    else if (menu == 0) currentPlayer = current <= neighbors - 1 ? current : 0;
    ClampCurrentPlayer();
    for (int i = 0; i < 2; ++i) {
        GetPlayerInfo();
        const auto index = static_cast<std::size_t>(i);
        if (index < playerHolders.size()) SetActive(playerHolders[index], i == menu);
        // The button of the open menu is hidden, leaving the one that switches to the other menu.
        if (index < menuButtons.size()) SetActive(menuButtons[index], i != menu);
    }
    ButtonPressed();
}

bool LMF_PlayerSelection::IsPlayerUnlocked() const { return IsPlayerUnlocked(currentPlayer); }

// Purchasable characters depend on their saved flag, level-based ones on the saved level, where
// reaching LevelRequired exactly is enough. Other purchase types count as unlocked. An index
// outside Players, or beyond the saved list, is locked.
bool LMF_PlayerSelection::IsPlayerUnlocked(int index) const {
    if (index < 0 || index >= static_cast<int>(Players.size())) return false;
    const PlayerAttributes& p = Players[static_cast<std::size_t>(index)];
    switch (p.PurchaseType) {
        case ItemPurchaseTypes::VirtualItem:
        case ItemPurchaseTypes::CurrencyItem:
        case ItemPurchaseTypes::VirtualOrCurrencyItem: {
            const SaveData* save = SaveData::Instance();
            return save && index < static_cast<int>(save->PlayersData.size()) &&
                   save->PlayersData[static_cast<std::size_t>(index)].isUnlocked;
        }
        case ItemPurchaseTypes::LevelBased: {
            const SaveData* save = SaveData::Instance();
            return save && save->Level >= p.LevelRequired;
        }
        default: return true;
    }
}

// Redraws everything for currentPlayer and is safe to call repeatedly, because it resets the
// purchase buttons before setting them up again.
void LMF_PlayerSelection::GetPlayerInfo() {
    SetActive(PlayerInfoObject, EnablePlayerInfo);
    if (Players.empty()) return;
    ClampCurrentPlayer();
    ShowDisplay(currentPlayer);
    const PlayerAttributes& p = Players[static_cast<std::size_t>(currentPlayer)];
    SetText(PlayerName, p.PlayerName);
    for (const engine::Ref<engine::Button>* button : {&PurchaseButton_Virtual, &PurchaseButton_Currency}) {
        SetActive(*button, false);
        // Listeners are added anew on each redraw of a locked character. Left in place they would
        // accumulate, and one press would call PurchasePlayer several times.
        if (engine::Button* b = button->get()) b->RemoveAllListeners();
    }
    if (!LMFSettings::GetLockPlayers()) return;

    if (IsPlayerUnlocked()) {
        const SaveData& save = Save();
        // CurrentNeighbor is stored relative to the first neighbour: with 5 runners, list index 7
        // is neighbour 2. SelectPlayer writes it with the same offset, so the two must change
        // together.
        const bool chosen = currentMenu == 0 ? save.CurrentRunner == currentPlayer
                                             : save.CurrentNeighbor == currentPlayer - RunnerCount();
        SetActive(ChoosePlayer, !chosen);
        SetText(PlayerInfoText, "");  // not the hint of the locked character shown before
    } else {
        SetActive(ChoosePlayer, false);
        if (EnablePlayerInfo) SetActive(PlayerInfoObject, true);
        SetText(PlayerInfoText, p.PlayerInfo);
        if (p.VirtualItemBasedUnlock()) {
            if (engine::Button* b = PurchaseButton_Virtual.get()) {
                b->AddListener(this, [this] { PurchasePlayer(ItemPurchaseTypes::VirtualItem); });
                b->gameObject().SetActive(true);
            }
            SetText(PurchaseAmount_Virtual, std::to_string(p.VirtualItemPrice));
        }
        // A separate test, not an else, so a character that can be unlocked either way gets both
        // buttons and both prices.
        if (p.CurrencyBasedUnlock()) {
            if (engine::Button* b = PurchaseButton_Currency.get()) {
                b->AddListener(this, [this] { PurchasePlayer(ItemPurchaseTypes::CurrencyItem); });
                b->gameObject().SetActive(true);
            }
            SetText(PurchaseAmount_Currency, PriceText(p.CurrencyItemPrice));
        }
    }
    SetSelectionButtonsState();
}

// Disables the arrow at each end of the menu; a menu with one character disables both. For an
// empty range it leaves the arrows alone.
void LMF_PlayerSelection::SetSelectionButtonsState() {
    const auto [first, last] = MenuRange(currentMenu);
    if (currentPlayer < first || currentPlayer > last) return;
    SetInteractable(PreviousPlayer, currentPlayer > first);
    SetInteractable(NextPlayer, currentPlayer < last);
}

void LMF_PlayerSelection::SelectPrevious() {
    ButtonPressed();
    const auto [first, last] = MenuRange(currentMenu);
    // Stops at the menu's first entry instead of wrapping round or stepping into the other menu's
    // characters.
    if (currentPlayer > first) currentPlayer -= 1;
    GetPlayerInfo();
}

void LMF_PlayerSelection::SelectNext() {
    ButtonPressed();
    const auto [first, last] = MenuRange(currentMenu);
    if (currentPlayer < last) currentPlayer += 1;
    GetPlayerInfo();
}

void LMF_PlayerSelection::SelectPlayer() {
    ButtonPressed();
    if (!IsPlayerUnlocked() && LMFSettings::GetLockPlayers())
        return;  // the control is hidden then; a script may still press it
    SaveData& save = Save();
    if (currentMenu == 0) save.CurrentRunner = currentPlayer;
    else if (currentMenu == 1) save.CurrentNeighbor = currentPlayer - RunnerCount();
    SetActive(ChoosePlayer, false);
    LMF_SaveSystem::SaveProgress();
}

// Handles both purchase buttons. Whichever branch runs, the save, coin text and display are
// refreshed at the end, so a coin purchase writes the deduction and the unlock together.
void LMF_PlayerSelection::PurchasePlayer(ItemPurchaseTypes purchaseType) {
    if (currentPlayer < 0 || currentPlayer >= static_cast<int>(Players.size())) return;
    const PlayerAttributes& p = Players[static_cast<std::size_t>(currentPlayer)];
    SaveData& save = Save();
    if (IsPlayerUnlocked()) {
        // The purchase buttons are hidden then; a script, or a delivery that came while the
        // button was pressed, may still get here. Never take coins or money twice.
        frameworkcalls::ShowAlreadyOwned(world(), p.PlayerName);
    } else if (purchaseType == ItemPurchaseTypes::CurrencyItem) {
        if (LMF_InAppController* purchases = LMF_InAppController::Instance()) {
            if (auto product = purchases->GetCurrentProduct(p.CurrencyItemIndex)) {
                // Recorded before BuyProduct so that the index is already there if the purchase
                // completes during that call.
                pendingPurchase_ = currentPlayer;
                purchases->BuyProduct(*product);
            }
        }
    } else if (purchaseType == ItemPurchaseTypes::VirtualItem) {
        // A balance equal to the price is enough: 500 coins buy a 500-coin character and leave 0.
        if (save.Coins < p.VirtualItemPrice) {
            frameworkcalls::ShowAlert(world(), "Purchase Failed",
                                      " You need " + std::to_string(p.VirtualItemPrice) + " coins to buy this item.");
        } else {
            save.Coins -= p.VirtualItemPrice;
            // The next line indexes PlayersData without a check, so the list needs at least
            // currentPlayer + 1 entries by then.
            frameworkcalls::PadPlayersData(currentPlayer + 1);
            save.PlayersData[static_cast<std::size_t>(currentPlayer)].isUnlocked = true;
            frameworkcalls::PlaySound(SoundType::VirtualItemPurchased);
            frameworkcalls::ShowAlert(world(), "Player Unlocked", " You have unlocked " + p.PlayerName + ".");
        }
    }
    LMF_SaveSystem::SaveProgress();
    UpdateCoinsText();
    GetPlayerInfo();
}

// Completes a money purchase for the character recorded at the press, not the one on display, as
// the player may have browsed on meanwhile. With nothing pending it does nothing, so a repeated
// call has no further effect.
void LMF_PlayerSelection::PlayerPurchased() {
    if (pendingPurchase_ < 0) return;
    const int unlocked = pendingPurchase_;
    pendingPurchase_ = -1;
    frameworkcalls::PadPlayersData(unlocked + 1);
    Save().PlayersData[static_cast<std::size_t>(unlocked)].isUnlocked = true;
    LMF_SaveSystem::SaveProgress();
    GetPlayerInfo();
}

void LMF_PlayerSelection::Refresh() {
    // Drops the pending index once that character is found unlocked in the save. This stands
    // before the visibility test so that it also happens while the screen is hidden.
    if (pendingPurchase_ >= 0 && pendingPurchase_ < static_cast<int>(Save().PlayersData.size()) &&
        Save().PlayersData[static_cast<std::size_t>(pendingPurchase_)].isUnlocked)
        pendingPurchase_ = -1;
    if (!gameObject().activeInHierarchy()) return;
    UpdateCoinsText();
    GetPlayerInfo();
}

// Forgetting the index keeps a later PlayerPurchased from unlocking a character whose purchase
// failed. The error text is not used.
void LMF_PlayerSelection::PurchaseFailed(const std::string&) { pendingPurchase_ = -1; }

// Pays nothing itself; the coins come through RewardedVideoCompleted, which is attached from
// OnEnable to OnDisable.
void LMF_PlayerSelection::ShowRewardedVideo() {
    if (ads.ShowRewardedVideo) ads.ShowRewardedVideo();
}

void LMF_PlayerSelection::RewardedVideoCompleted() {
    Save().Coins += kRewardedVideoCoins;
    LMF_SaveSystem::SaveProgress();
    // Updating the coin text is enough here: whether a character is locked does not depend on the
    // balance, and PurchasePlayer compares the price when its button is pressed.
    UpdateCoinsText();
    frameworkcalls::PlaySound(SoundType::VirtualItemPurchased);
}

void LMF_PlayerSelection::DecreaseCoins(int amount) {
    Save().Coins -= amount;
    UpdateCoinsText();
    LMF_SaveSystem::SaveProgress();
}

void LMF_PlayerSelection::BackButton() {
    ButtonPressed();
    // A showMainMenu callback takes over the whole navigation, including hiding this screen.
    // Otherwise the interface controller swaps this object for the main menu, and without a
    // controller or menu the screen just hides itself.
    if (showMainMenu) {
        showMainMenu();
        return;
    }
    LMF_InterfaceController* ui = LMF_InterfaceController::Instance();
    if (ui && ui->MainMenu) ui->ToggleSceneObjects(&gameObject(), ui->MainMenu.get());
    else gameObject().SetActive(false);
}

void LMF_PlayerSelection::UpdateCoinsText() { SetText(CoinsAmount, std::to_string(Save().Coins)); }

void LMF_PlayerSelection::ButtonPressed() { frameworkcalls::PlaySound(SoundType::ButtonPressed); }
