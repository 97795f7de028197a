/*
 * Drives the character selection screen as a player would, by opening, paging, buying and
 * choosing, then compares the widgets with the live save record and the saved file. Ten entries
 * are expected: runners 0 to 4 in menu 0 and neighbors 5 to 9 in menu 1, with the unlock flag of
 * an entry at the same index in PlayersData. Opening the screen on an empty record fills that
 * list, so tests that mark existing entries unlocked open it first. Purchases answer with alerts,
 * which the tests drain after acting so that one case's messages do not reach the next.
 */
#include <gtest/gtest.h>

#include <clocale>

#include "ads/Adweave.h"
#include "framework/LMFSettings.h"
#include "framework/LMF_PlayerSelection.h"
#include "framework/StoreFixture.h"
#include "game/GameManager.h"
#include "game/GridManager.h"
#include "platform/render_model/Renderer.h"
#include "platform/resources/Resources.h"

namespace {

using Selection = LMF_PlayerSelection;

// Puts the purchases object and one closed selection screen on top of the store fixture for each
// test. The screen is held through a raw pointer that this class never deletes.
class PlayerSelectionTest : public testsupport::StoreFixture {
protected:
    void SetUp() override {
        StoreFixture::SetUp();
        MakePurchases();
        selection = &MakeSelection();
    }
    /// Opens the screen on `menu` and pages forward to entry `index` of the list.
    void Show(int index) {
        // Opening only a closed screen lets a test call Show many times and still count as a
        // single opening.
        if (!selection->gameObject().activeSelf()) Open(*selection);
        // The loop below pages forward only, so the toggle has to land at or before the wanted
        // entry. Index 7 takes menu 1, and from its first entry, 5, two presses reach it. The
        // index must lie between 0 and 9, because SelectNext stops at the end of a menu and the
        // loop would then never finish.
        selection->ToggleMenu(index >= 5 ? 1 : 0);
        while (selection->currentPlayer < index) selection->SelectNext();
        // A failed ASSERT leaves only this helper; the calling test runs on with the wrong entry
        // shown.
        ASSERT_EQ(selection->currentPlayer, index);
    }
    // A null reference counts as not shown, and so does an active object under a hidden parent,
    // because activity is read through the whole hierarchy.
    static bool Shown(const engine::Ref<engine::GameObject>& o) { return o && o->activeInHierarchy(); }
    static bool Shown(const engine::Ref<engine::Button>& b) { return b && b->gameObject().activeInHierarchy(); }
    Selection* selection = nullptr;
};

// With no stored entries, opening alone must create all ten and write them to the file, with no
// further action by the player.
TEST_F(PlayerSelectionTest, FirstRunUnlocksTheFirstRunnerAndTheFirstNeighbor) {
    ASSERT_TRUE(save().PlayersData.empty());
    Open(*selection);
    // The two unlocked places, 0 and 5, are the first entries of the two menus.
    const std::vector<bool> expected{true, false, false, false, false, true, false, false, false, false};
    EXPECT_EQ(Unlocks(), expected);
    ASSERT_TRUE(SavedFile()["PlayersData"].is_array());
    EXPECT_EQ(SavedFile()["PlayersData"].size(), 10u);
    EXPECT_EQ(SavedFile()["PlayersData"][5]["isUnlocked"], true);
    EXPECT_EQ(LMFSettings::GetTotalPlayers(), 10);
}

// Runs InitializePlayers directly on lists of 8, 3 and 11 entries. The short ones grow to ten with
// locked entries at the end, and the one that is already longer is not cut.
TEST_F(PlayerSelectionTest, AShortSaveIsPaddedAndKeepsItsEntries) {
    struct Case {
        std::vector<bool> before, after;
    };
    const Case cases[] = {
        {{true, true, false, true, false, true, true, false},
         {true, true, false, true, false, true, true, false, false, false}},
        // Added entries are locked, the first neighbor's too: only a first run unlocks entry 5.
        {{false, true, true}, {false, true, true, false, false, false, false, false, false, false}},
        {{true, true, true, true, true, true, true, true, true, true, true},
         {true, true, true, true, true, true, true, true, true, true, true}},
    };
    for (const Case& c : cases) {
        // The list is cleared but refilled before the call, so the first-run unlocking, which
        // needs an empty list, is not what these cases meet.
        save().PlayersData.clear();
        for (bool b : c.before) save().PlayersData.emplace_back(b);
        selection->InitializePlayers();
        EXPECT_EQ(Unlocks(), c.after);
    }
}

// The count of openings outlives closing: of seven openings in a row, only the third and the sixth
// may ask for an ad.
TEST_F(PlayerSelectionTest, TheSelectionAdIsAskedForOnEveryThirdOpening) {
    std::vector<int> asked;
    for (int opening = 1; opening <= 7; ++opening) {
        // Requests are compared around each opening instead of being totalled, which gives the
        // number of the opening that asked.
        const int before = adRequests;
        Open(*selection);
        Close(*selection);
        if (adRequests > before) asked.push_back(opening);
    }
    EXPECT_EQ(asked, (std::vector<int>{3, 6}));
}

TEST_F(PlayerSelectionTest, AMissingPlacementIsWarnedOnTheAdOpening) {
    // This is a copy, so the cleared placement takes effect only once SetInstance stores it.
    LMFSettings settings = LMFSettings::Instance();
    settings.AdPlacement.clear();
    LMFSettings::SetInstance(settings);
    // Three openings are the fewest that reach an ad turn; the warning then has to appear in place
    // of a request.
    for (int i = 0; i < 3; ++i) {
        Open(*selection);
        Close(*selection);
    }
    EXPECT_EQ(adRequests, 0);
    EXPECT_TRUE(log.Contains("Lumenframe: Placement not defined for PlayerSelection in LMFSettings !"));
}

// Surplus presses at either end are ignored, and the button for that direction goes off. Pressing
// next nine times from entry 0 ends at 4, the last runner, and four presses of previous in menu 1
// stay at 5 without crossing into the runners.
TEST_F(PlayerSelectionTest, PagingStopsAtTheEndsOfEachMenu) {
    struct Case {
        int menu;
        int previousPresses, nextPresses;
        int shown;
        bool previousOn, nextOn;
    };
    const Case cases[] = {
        {0, 3, 0, 0, false, true}, {0, 0, 2, 2, true, true}, {0, 0, 9, 4, true, false},
        {1, 4, 0, 5, false, true}, {1, 0, 3, 8, true, true}, {1, 0, 12, 9, true, false},
    };
    // The screen stays open for all rows, so each menu toggle must also undo what the row before
    // left visible.
    Open(*selection);
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.menu) + " " + std::to_string(c.nextPresses));
        selection->ToggleMenu(c.menu);
        for (int i = 0; i < c.previousPresses; ++i) selection->SelectPrevious();
        for (int i = 0; i < c.nextPresses; ++i) selection->SelectNext();
        EXPECT_EQ(selection->currentPlayer, c.shown);
        EXPECT_EQ(selection->PreviousPlayer->interactable, c.previousOn);
        EXPECT_EQ(selection->NextPlayer->interactable, c.nextOn);
        EXPECT_EQ(selection->PlayerName->text(), selection->Players[static_cast<std::size_t>(c.shown)].PlayerName);
        // The open menu shows its holder and hides its own menu button, while the other menu does
        // the reverse. With two menus, 1 - menu is the index of the other one.
        EXPECT_TRUE(Shown(selection->playerHolders[static_cast<std::size_t>(c.menu)]));
        EXPECT_FALSE(Shown(selection->playerHolders[static_cast<std::size_t>(1 - c.menu)]));
        EXPECT_FALSE(Shown(selection->menuButtons[static_cast<std::size_t>(c.menu)]));
        EXPECT_TRUE(Shown(selection->menuButtons[static_cast<std::size_t>(1 - c.menu)]));
        // The shown character's display object and no other.
        for (std::size_t i = 0; i < selection->Players.size(); ++i)
            EXPECT_EQ(Shown(selection->Players[i].PlayerObject), static_cast<int>(i) == c.shown) << i;
    }
}

// Entry 3 must have a display object made up of Renderer components alone, so none of the
// character's game scripts sits on it. Closing the screen has to hide the display objects of all
// entries.
TEST_F(PlayerSelectionTest, DisplayObjectsAreTheCharactersRenderersOnly) {
    Open(*selection);
    const engine::GameObject* display = selection->Players[3].PlayerObject.get();
    ASSERT_NE(display, nullptr);
    EXPECT_EQ(display->name(), "RunnerD");
    ASSERT_NE(display->GetComponent<engine::Renderer>(), nullptr);
    // The cast gives null for a component that does not derive from Renderer, so subclasses of
    // Renderer pass.
    for (const auto& c : display->components()) EXPECT_NE(dynamic_cast<engine::Renderer*>(c.get()), nullptr);
    Close(*selection);
    for (const auto& p : selection->Players) EXPECT_FALSE(Shown(p.PlayerObject));
}

TEST_F(PlayerSelectionTest, ALevelBasedCharacterOpensAtItsLevelWithNoPurchaseButton) {
    // Ma Hedge, entry 6, from level 5.
    for (int level : {4, 5}) {
        SCOPED_TRACE(level);
        // The level changes while the screen may already be open; Show toggles the menu again, and
        // the view has to follow. Level 4 keeps the entry locked with a hint, and level 5 itself
        // is already enough.
        save().Level = level;
        Show(6);
        EXPECT_EQ(selection->IsPlayerUnlocked(), level >= 5);
        EXPECT_EQ(Shown(selection->ChoosePlayer), level >= 5);
        // Neither route of purchase is offered at either level, even while the character is still
        // locked.
        EXPECT_FALSE(Shown(selection->PurchaseButton_Virtual));
        EXPECT_FALSE(Shown(selection->PurchaseButton_Currency));
        EXPECT_EQ(selection->PlayerInfoText->text(), level >= 5 ? "" : "Reach level 5 to unlock Ma Hedge.");
    }
}

// Tries the price from both sides: 299 coins are refused and stay untouched, while 300 buy the
// character and leave 300 - 300 = 0.
TEST_F(PlayerSelectionTest, ACharacterIsBoughtWithEnoughCoinsOnly) {
    // Maple, entry 2, 300 coins.
    struct Case {
        int coins, after;
        bool unlocked;
        const char* title;
        const char* message;
    };
    // The refused row has to come first, since the second one leaves Maple unlocked for the rest
    // of the test.
    const Case cases[] = {
        {299, 299, false, "Purchase Failed", " You need 300 coins to buy this item."},
        {300, 0, true, "Player Unlocked", " You have unlocked Maple."},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.coins);
        save().Coins = c.coins;
        Show(2);
        ASSERT_TRUE(Shown(selection->PurchaseButton_Virtual));
        EXPECT_EQ(selection->PurchaseAmount_Virtual->text(), "300");
        EXPECT_FALSE(Shown(selection->PurchaseButton_Currency));
        ASSERT_TRUE(selection->PurchaseButton_Virtual->Click());
        const auto alerts = DrainAlerts();
        // Stops the test unless there is exactly one alert, which also makes the reads of
        // alerts[0] valid.
        ASSERT_EQ(alerts.size(), 1u);
        EXPECT_EQ(alerts[0].title, c.title);
        EXPECT_EQ(alerts[0].message, c.message);
        EXPECT_EQ(save().Coins, c.after);
        // Coins were set on the live record only, so the file can hold this number only if the
        // screen has saved since.
        EXPECT_EQ(SavedFile()["Coins"], c.after);
        EXPECT_EQ(selection->CoinsAmount->text(), std::to_string(c.after));
        EXPECT_EQ(save().PlayersData[2].isUnlocked, c.unlocked);
        EXPECT_EQ(Shown(selection->ChoosePlayer), c.unlocked);
        // Choosing and buying exclude each other: the purchase button gives way to the choose
        // button in the same refresh.
        EXPECT_EQ(Shown(selection->PurchaseButton_Virtual), !c.unlocked);
    }
}

// Ownership must be checked first on both routes, inside PurchasePlayer itself and not only by
// hiding the buttons. A refusal gives one alert, moves no coins and starts no in-app purchase.
TEST_F(PlayerSelectionTest, AnOwnedCharacterIsRefusedBeforeAnyCoinOrMoneyMoves) {
    // Maple (coins), Jet (purchase), Nova (either), bought already; Pip is always there.
    struct Case {
        int entry;
        ItemPurchaseTypes route;
        const char* name;
    };
    const Case cases[] = {
        {2, ItemPurchaseTypes::VirtualItem, "Maple"}, {3, ItemPurchaseTypes::CurrencyItem, "Jet"},
        {4, ItemPurchaseTypes::VirtualItem, "Nova"},  {4, ItemPurchaseTypes::CurrencyItem, "Nova"},
        {0, ItemPurchaseTypes::VirtualItem, "Pip"},
    };
    Open(*selection);
    // These flags can be set only after Open has created the entries of the empty list.
    for (int entry : {2, 3, 4}) save().PlayersData[static_cast<std::size_t>(entry)].isUnlocked = true;
    // The store is told to approve, so a purchase started by mistake would go ahead and not be
    // hidden by a refusal.
    Script("purchase approve");
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.entry) + " " + std::string(ToString(c.route)));
        // Maple costs 300, so with 5000 coins a refusal cannot come from a lack of them.
        save().Coins = 5000;
        Show(c.entry);
        EXPECT_FALSE(Shown(selection->PurchaseButton_Virtual));
        EXPECT_FALSE(Shown(selection->PurchaseButton_Currency));
        selection->PurchasePlayer(c.route);  // as a script pressing a hidden button would
        // pendingPurchase gives the entry being bought, or -1 when there is none.
        EXPECT_EQ(selection->pendingPurchase(), -1) << "no in-app purchase started";
        const auto alerts = DrainAlerts();
        ASSERT_EQ(alerts.size(), 1u);
        EXPECT_EQ(alerts[0].title, "Already Owned");
        EXPECT_EQ(alerts[0].message, std::string(" You already own ") + c.name + ".");
        EXPECT_EQ(save().Coins, 5000);
        EXPECT_EQ(SavedFile()["Coins"], 5000);
    }
    EXPECT_EQ(native().sandboxBilling().undelivered(), 0u);
}

// The store and this screen must work from the same unlock flags, so a purchase made in either one
// is seen by the other without a restart.
TEST_F(PlayerSelectionTest, ACharacterBoughtInTheStoreIsOwnedHereAndTheOtherWayRound) {
    LMF_StoreManager& store = MakeStore();
    save().Coins = 1000;
    Open(*selection);
    // Maple bought in the store: the selection offers it to be chosen, sells it no more.
    store.QueuePurchaseVirtualItem(0);
    // The store asks before it takes coins, so its purchase needs the extra press; the selection
    // screen buys on the click itself.
    ASSERT_EQ(NextAlert().title, "Confirm your purchase");
    Press("Purchase");
    DrainAlerts();
    // Maple's 300 coins are gone from the 1000. Old Bristle takes another 400 below, which leaves
    // 300.
    ASSERT_EQ(save().Coins, 700);
    Show(2);
    EXPECT_TRUE(Shown(selection->ChoosePlayer));
    EXPECT_FALSE(Shown(selection->PurchaseButton_Virtual));
    // Old Bristle bought here: the store's item reads owned and is refused.
    Show(7);
    ASSERT_TRUE(selection->PurchaseButton_Virtual->Click());
    DrainAlerts();
    ASSERT_EQ(save().Coins, 300);
    // The 300 coins left would not cover Old Bristle's 400, so the purse is refilled; otherwise
    // the store could refuse for want of coins instead of ownership.
    save().Coins = 1000;
    store.OpenStore(false);
    const engine::GameObject* price = store.VirtualItems[1].ItemButton->gameObject().FindChild("Price");
    ASSERT_NE(price, nullptr);
    EXPECT_EQ(price->GetComponent<engine::Text>()->text(), "OWNED");
    // The button of an owned item still takes the click; the refusal comes as an alert.
    ASSERT_TRUE(store.VirtualItems[1].ItemButton->Click());
    const auto alerts = DrainAlerts();
    ASSERT_EQ(alerts.size(), 1u);
    EXPECT_EQ(alerts[0].title, "Already Owned");
    EXPECT_EQ(save().Coins, 1000);
}

// The character to unlock is fixed when the purchase starts, not read from the page shown when the
// answer arrives.
TEST_F(PlayerSelectionTest, AnInAppPurchaseUnlocksTheCharacterItWasStartedFor) {
    // Jet (entry 3, product 4); the player pages on to Nova before the store answers.
    Show(3);
    ASSERT_TRUE(Shown(selection->PurchaseButton_Currency));
    EXPECT_EQ(selection->PurchaseAmount_Currency->text(), "1.99");
    Script("purchase slow");
    ASSERT_TRUE(selection->PurchaseButton_Currency->Click());
    // The pending value is the entry index, 3, and not the product number, 4.
    EXPECT_EQ(selection->pendingPurchase(), 3);
    Frames(1);  // the store takes the purchase and approves it a few seconds later
    // Moves the view to entry 4 while entry 3 is still pending, which would expose an unlock that
    // used the current page.
    selection->SelectNext();
    EXPECT_FALSE(save().PlayersData[3].isUnlocked);
    // Moves the test clock well past the delay of a few seconds; the next frame then delivers the
    // purchase.
    now += 60;
    Frames(1);
    EXPECT_TRUE(save().PlayersData[3].isUnlocked);
    EXPECT_FALSE(save().PlayersData[4].isUnlocked);
    EXPECT_EQ(selection->pendingPurchase(), -1);
    // The view of Nova is refreshed, still locked; paging back shows Jet choosable.
    EXPECT_TRUE(Shown(selection->PurchaseButton_Currency));
    selection->SelectPrevious();
    EXPECT_TRUE(Shown(selection->ChoosePlayer));
}

// Whatever way the purchase fails, Nova stays locked. The three outcomes run on one screen, so
// what one leaves behind must not help the next.
TEST_F(PlayerSelectionTest, AFailedInAppPurchaseLeavesTheCharacterLocked) {
    for (const char* outcome : {"decline", "cancel", "unverified"}) {
        SCOPED_TRACE(outcome);
        Show(4);
        Script(std::string("purchase ") + outcome);
        selection->PurchasePlayer(ItemPurchaseTypes::CurrencyItem);
        Frames(1);
        DrainAlerts();
        EXPECT_FALSE(save().PlayersData[4].isUnlocked);
        // A delivery of the pending character that never comes unlocks nothing later.
        if (std::string(outcome) != "unverified") {
            EXPECT_EQ(selection->pendingPurchase(), -1);
        }
    }
}

// Runners are stored by entry index and neighbors by entry minus 5, so entry 7 is stored as 2 and
// entry 9 as 4. The rows build on each other: choosing one side must leave the other side's choice
// alone, as in the last row, where the neighbor stays 4.
TEST_F(PlayerSelectionTest, ChoosingStoresTheRunnerOrTheNeighborsPlaceAmongNeighbors) {
    struct Case {
        int entry;
        int runner, neighbor;
    };
    const Case cases[] = {{2, 2, 0}, {7, 2, 2}, {9, 2, 4}, {0, 0, 4}};
    Open(*selection);
    for (auto& entry : save().PlayersData) entry.isUnlocked = true;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.entry);
        Show(c.entry);
        ASSERT_TRUE(Shown(selection->ChoosePlayer));
        selection->SelectPlayer();
        // The button goes away because the character shown is now the chosen one.
        EXPECT_FALSE(Shown(selection->ChoosePlayer));
        EXPECT_EQ(save().CurrentRunner, c.runner);
        EXPECT_EQ(save().CurrentNeighbor, c.neighbor);
        EXPECT_EQ(SavedFile()["CurrentRunner"], c.runner);
        EXPECT_EQ(SavedFile()["CurrentNeighbor"], c.neighbor);
    }
}

// SelectPlayer checks the lock itself. Had it gone through, entry 8 would have been stored as 8 -
// 5 = 3 in place of 0.
TEST_F(PlayerSelectionTest, ALockedCharacterCannotBeChosen) {
    Show(8);
    selection->SelectPlayer();
    EXPECT_EQ(save().CurrentNeighbor, 0);
}

// Follows a choice from the screen through the save record into a match: entry 2 has to spawn as
// RunnerC, and entry 8, stored as 3, as NeighborD.
TEST_F(PlayerSelectionTest, TheChosenCharacterIsTheOneTheArenaSpawns) {
    world().Instantiate(*engine::Resources::LoadTemplate("Game/Environment"));
    world().Instantiate(*engine::Resources::LoadTemplate("Game/MainCamera"));
    Open(*selection);
    for (auto& entry : save().PlayersData) entry.isUnlocked = true;
    Show(2);
    selection->SelectPlayer();
    Show(8);
    selection->SelectPlayer();
    struct Case {
        PlayerType side;
        const char* role;
        const char* name;
    };
    for (const Case& c : {Case{PlayerType::Runner, "playerRunner", "RunnerC"},
                          Case{PlayerType::Neighbor, "playerNeighbor", "NeighborD"}}) {
        SCOPED_TRACE(c.role);
        // Each side gets its own grid manager, destroyed and given one frame at the end of the
        // round, so spawns of the first match are not counted in the second.
        GridManager& grid =
            *world().Instantiate(*engine::Resources::LoadTemplate("Game/GridManager")).GetComponent<GridManager>();
        grid.CustomGame(c.side, 1, 3, 1);
        // Gives the arena time to spawn before its list is read.
        Seconds(0.75f);
        int found = 0;
        for (const auto& s : grid.spawned)
            if (s.role == c.role) {
                EXPECT_EQ(s.templateName, c.name);
                ++found;
            }
        // Exactly one is required, so a missing player and a doubled one both fail.
        EXPECT_EQ(found, 1);
        world().Destroy(&grid.gameObject());
        Frames(1);
    }
}

TEST_F(PlayerSelectionTest, ARewardedVideoPaysTwentyCoinsWhileTheScreenIsOpen) {
    videoAvailable = true;
    Open(*selection);
    EXPECT_TRUE(selection->watchVideoButton->interactable);
    ASSERT_TRUE(selection->watchVideoButton->Click());
    EXPECT_EQ(videosShown, 1);
    // The reward hangs on this event and not on the click, so the test raises it by hand.
    Adweave::OnRewardedVideoCompleted.Invoke();
    EXPECT_EQ(save().Coins, 20);
    EXPECT_EQ(selection->CoinsAmount->text(), "20");
    EXPECT_EQ(SavedFile()["Coins"], 20);
    Close(*selection);
    // With the screen closed the event must pay nothing, so the coins stay at 20.
    Adweave::OnRewardedVideoCompleted.Invoke();
    EXPECT_EQ(save().Coins, 20);
    videoAvailable = false;
    Open(*selection);
    // Availability governs only the button. A completion that arrives while the screen is open
    // still pays, 20 + 20 = 40.
    EXPECT_FALSE(selection->watchVideoButton->interactable);
    Adweave::OnRewardedVideoCompleted.Invoke();
    EXPECT_EQ(save().Coins, 40);
}

// With LockPlayers off, the refresh updates the name and hides the purchase button but does not go
// on to the paging buttons.
TEST_F(PlayerSelectionTest, WithoutLockedCharactersTheRefreshStopsAfterTheCharacter) {
    Show(3);
    ASSERT_FALSE(Shown(selection->ChoosePlayer));
    LMFSettings settings = LMFSettings::Instance();
    settings.LockPlayers = false;
    LMFSettings::SetInstance(settings);
    selection->SelectNext();
    EXPECT_EQ(selection->PlayerName->text(), "Nova");
    EXPECT_FALSE(Shown(selection->ChoosePlayer));
    // Jet's purchase button was up before this page turn, so the part of the refresh that still
    // runs has to take it down.
    EXPECT_FALSE(Shown(selection->PurchaseButton_Currency));
    // The paging buttons keep the states of entry 3 (both on), though 4 is the last runner.
    EXPECT_TRUE(selection->NextPlayer->interactable);
}

TEST_F(PlayerSelectionTest, IndicesFromOutsideStayInsideTheLists) {
    struct Case {
        int currentPlayer;
        int menu;
        int shown;
    };
    // An index outside the opened menu falls back to that menu's first entry, as with 7 in menu 0
    // or 3 in menu 1. The exception is 42 in menu 1, which ends at the last entry, 9.
    const Case cases[] = {{42, 1, 9}, {42, 0, 0}, {-3, 0, 0}, {7, 0, 0}, {3, 1, 5}};
    Open(*selection);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.currentPlayer);
        GameManager::Instance().CurrentPlayer = c.currentPlayer;
        selection->ToggleMenu(c.menu);
        EXPECT_EQ(selection->currentPlayer, c.shown);
        selection->currentPlayer = c.currentPlayer;  // as a bad caller might leave it
        // From here each call starts from or follows a bad index, and the screen must end up
        // within 0 to 9 again.
        selection->GetPlayerInfo();
        selection->SelectNext();
        selection->PurchasePlayer(ItemPurchaseTypes::VirtualItem);
        DrainAlerts();
        EXPECT_GE(selection->currentPlayer, 0);
        EXPECT_LT(selection->currentPlayer, 10);
    }
    GameManager::Instance().CurrentPlayer = 0;
    // The screen is already open, so the list is not padded again, and entry 7 has no stored flag.
    // It must read as locked and not be looked up past the end.
    save().PlayersData.resize(2);
    Show(7);
    EXPECT_FALSE(selection->IsPlayerUnlocked());
}

// DecreaseCoins has no floor: 10 - 25 is stored, shown and saved as -15. Whether there are enough
// coins is decided in the purchase path before.
TEST_F(PlayerSelectionTest, DecreaseCoinsMayGoBelowZero) {
    Open(*selection);
    save().Coins = 10;
    selection->DecreaseCoins(25);
    EXPECT_EQ(save().Coins, -15);
    EXPECT_EQ(selection->CoinsAmount->text(), "-15");
    EXPECT_EQ(SavedFile()["Coins"], -15);
}

TEST(PlayerSelectionPriceText, SevenSignificantDigitsNoTrailingZerosAnyLocale) {
    struct Case {
        float price;
        const char* text;
    };
    // 1234567 has exactly seven digits and must not turn into exponent form, while 12.345678 is
    // rounded at the seventh digit to 12.34568.
    const Case cases[] = {{2, "2"},        {0.99f, "0.99"},      {1.5f, "1.5"},
                          {19.9f, "19.9"}, {1234567, "1234567"}, {12.345678f, "12.34568"},
                          {0, "0"},        {100, "100"}};
    // The German and French locales write a decimal comma, which must not reach the price text.
    const char* locales[] = {"C", "C.utf8", "de_DE.UTF-8", "fr_FR.UTF-8"};
    for (const char* name : locales) {
        // setlocale returns null for a locale that is not installed and changes nothing, so that
        // name is skipped.
        if (!std::setlocale(LC_ALL, name)) continue;
        for (const Case& c : cases)
            EXPECT_EQ(LMF_PlayerSelection::PriceText(c.price), c.text) << name << " " << c.price;
    }
    // The locale belongs to the whole process and is put back for the tests that run after this
    // one.
    std::setlocale(LC_ALL, "C");
}

}  // namespace
