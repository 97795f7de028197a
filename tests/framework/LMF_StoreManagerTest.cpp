/*
 * Drives the in-game store through its buttons and alerts and checks coins, unlocks, labels and
 * colours. Buying a virtual item takes two steps: QueuePurchaseVirtualItem checks ownership and
 * balance and remembers the item in tempID and tempIdentifer, then the answer to the prompt
 * reaches ConfirmItemPurchase, where the checks are made again before coins move. Coin packs
 * instead go through a scripted purchase whose result arrives a frame later. All tests share the
 * live save record, so a loop over cases either resets it first or counts on the running total.
 */
#include <gtest/gtest.h>

#include "framework/LMFSettings.h"
#include "framework/LMF_StoreManager.h"
#include "framework/StoreFixture.h"
#include "platform/core/World.h"
#include "platform/render_model/Renderer.h"
#include "platform/resources/Resources.h"
#include "platform/ui/Image.h"

namespace {

class StoreManagerTest : public testsupport::StoreFixture {
protected:
    void SetUp() override {
        // The base fixture is set up first, since the purchases and the store are both built with
        // its help.
        StoreFixture::SetUp();
        MakePurchases();
        store = &MakeStore();
    }
    // Gives null both when the child is absent and when it carries no Text.
    const engine::Text* Child(const engine::Button* button, const char* name) {
        const engine::GameObject* o = button->gameObject().FindChild(name);
        return o ? o->GetComponent<engine::Text>() : nullptr;
    }
    // Looks at the whole parent chain, so a panel that is on under a hidden parent counts as not
    // shown.
    bool PanelShown() { return store->StorePanel && store->StorePanel->activeInHierarchy(); }
    LMF_StoreManager* store = nullptr;
};

TEST_F(StoreManagerTest, StartsHiddenWithItsButtonsLabelled) {
    EXPECT_FALSE(PanelShown());
    // The sizes are asserted before any indexing, so a short list ends the test instead of reading
    // past its end.
    ASSERT_EQ(store->CurrencyItems.size(), 3u);
    ASSERT_EQ(store->VirtualItems.size(), 2u);
    const engine::Button* medium = store->CurrencyItems[1].ItemButton.get();
    ASSERT_NE(medium, nullptr);
    EXPECT_EQ(Child(medium, "Name")->text(), "Bag of Coins");
    EXPECT_EQ(Child(medium, "Price")->text(), "$2.49");
    const engine::Button* maple = store->VirtualItems[0].ItemButton.get();
    ASSERT_NE(maple, nullptr);
    EXPECT_EQ(Child(maple, "Name")->text(), "Maple");
    EXPECT_EQ(Child(maple, "Price")->text(), "300");
}

TEST_F(StoreManagerTest, OpensWithOrWithoutStoppingTimeAndClosesToTheDefaultScale) {
    // Half speed differs from the default scale of 1, so an untouched clock can be told from a
    // reset one. Closing goes to the default and does not bring back the 0.5 that was set before
    // opening.
    world().time().timeScale = 0.5f;
    store->OpenStore(false);
    EXPECT_TRUE(PanelShown());
    EXPECT_FLOAT_EQ(world().time().timeScale, 0.5f);
    store->CloseStore();
    EXPECT_FALSE(PanelShown());
    EXPECT_FLOAT_EQ(world().time().timeScale, LMFSettings::GetDefaultTimeScale());

    save().Coins = 42;
    store->OpenStore(true);
    EXPECT_FLOAT_EQ(world().time().timeScale, LMFSettings::GetPauseTimeScale());
    EXPECT_EQ(store->Coins->text(), "42");
    ASSERT_NE(store->CloseButton.get(), nullptr);
    // Clicking the button, where the first half called CloseStore directly, checks that the button
    // is wired to it.
    store->CloseButton->Click();
    EXPECT_FALSE(PanelShown());
    EXPECT_FLOAT_EQ(world().time().timeScale, 1.0f);
}

TEST_F(StoreManagerTest, RefreshesTheBalanceTwoGameSecondsAfterItIsCreated) {
    save().Coins = 77;
    ASSERT_NE(store->Coins.get(), nullptr);
    // 19 frames of 0.1 s make 1.9 s, just short of the refresh; two more make 2.1 s. Staying clear
    // of exactly 2.0 keeps rounding in the summed frame times from deciding the result.
    world().RunFrames(19, 0.1f);
    EXPECT_EQ(store->Coins->text(), "0");
    world().RunFrames(2, 0.1f);
    EXPECT_EQ(store->Coins->text(), "77");
}

TEST_F(StoreManagerTest, AVirtualItemIsBoughtAfterThePrompt) {
    struct Case {
        int coins;
        const char* answer;  // "" no prompt expected
        int coinsAfter;
        bool unlocked;
        const char* lastTitle;
        const char* lastMessage;
    };
    // With a price of 300, a balance of exactly 300 is enough and leaves 0, while 299 is refused
    // without a prompt. A negative balance is refused in the same way.
    const Case cases[] = {
        {300, "Purchase", 0, true, "Item Purchased", "Maple Added to Your Inventory !"},
        {1000, "Purchase", 700, true, "Item Purchased", "Maple Added to Your Inventory !"},
        {300, "Cancel", 300, false, "", ""},
        {299, "", 299, false, "Purchase Failed", " You don't have enough Coins."},
        {-5, "", -5, false, "Purchase Failed", " You don't have enough Coins."},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.coins) + " " + c.answer);
        // Assigning a fresh value clears coins and unlocks from the case before, so each row
        // stands alone.
        save() = SaveData();
        save().Coins = c.coins;
        store->QueuePurchaseVirtualItem(0);
        Alert first = NextAlert();
        std::vector<Alert> rest;
        if (*c.answer) {
            EXPECT_EQ(first.title, "Confirm your purchase");
            EXPECT_EQ(first.message, "Do you want to buy Maple for 300 Coins?");
            EXPECT_EQ(first.buttons, (std::vector<std::string>{"Purchase", "Cancel"}));
            // Zero is both the index of this item and the idle value of tempID, so here only
            // tempIdentifer tells a pending purchase from none.
            EXPECT_EQ(store->tempID, 0);
            EXPECT_EQ(store->tempIdentifer, "tilechase.item.maple");
            Press(c.answer);
            rest = DrainAlerts();
        } else {
            // Without a prompt the first alert is already the refusal, so it moves into the list
            // that the shared checks below examine.
            rest = {first};
            Press("Ok");
        }
        EXPECT_EQ(save().Coins, c.coinsAfter);
        // The size is tested first because a fresh record may have no entry 2, the character that
        // Maple unlocks.
        EXPECT_EQ(save().PlayersData.size() > 2 && save().PlayersData[2].isUnlocked, c.unlocked);
        EXPECT_EQ(store->tempID, 0);
        EXPECT_TRUE(store->tempIdentifer.empty());
        if (*c.lastTitle) {
            ASSERT_EQ(rest.size(), 1u);
            EXPECT_EQ(rest[0].title, c.lastTitle);
            EXPECT_EQ(rest[0].message, c.lastMessage);
        } else {
            EXPECT_TRUE(rest.empty());
        }
    }
    // The second case was the last to buy, leaving 1000 - 300 = 700. The cancelled and refused
    // cases after it changed the live coins but not the file.
    EXPECT_EQ(SavedFile()["Coins"], 700);
}

TEST_F(StoreManagerTest, AnItemWhoseCharacterIsOwnedReadsOwnedAndIsRefusedBeforeAnyCoinMoves) {
    struct Case {
        const char* name;
        bool ownedBeforeTheTap;   // else it becomes owned while the prompt is open
        const char* priceBefore;  // the label when the store opens
    };
    const Case cases[] = {{"owned when the store opens", true, "OWNED"},
                          {"delivered while the prompt is open", false, "300"}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        save() = SaveData();
        save().Coins = 1000;
        // Ten entries cover both characters on sale, at indexes 2 and 7.
        save().PlayersData.assign(10, PlayerData(false));
        save().PlayersData[2].isUnlocked = c.ownedBeforeTheTap;
        store->OpenStore(false);
        const engine::Button* maple = store->VirtualItems[0].ItemButton.get();
        EXPECT_EQ(Child(maple, "Price")->text(), c.priceBefore);
        EXPECT_EQ(Child(store->VirtualItems[1].ItemButton.get(), "Price")->text(), "400");
        ASSERT_TRUE(store->VirtualItems[0].ItemButton->Click());
        if (!c.ownedBeforeTheTap) {
            ASSERT_EQ(NextAlert().title, "Confirm your purchase");
            // Ownership changes between the prompt and its answer, so the check made when the item
            // was queued is out of date and the confirmation has to look again.
            save().PlayersData[2].isUnlocked = true;
            Press("Purchase");
        }
        const auto alerts = DrainAlerts();
        ASSERT_EQ(alerts.size(), 1u);
        EXPECT_EQ(alerts[0].title, "Already Owned");
        EXPECT_EQ(alerts[0].message, " You already own Maple.");
        EXPECT_EQ(save().Coins, 1000);
        EXPECT_EQ(store->tempID, 0);
        EXPECT_TRUE(store->tempIdentifer.empty());
        // In the second case this label read 300 when the store opened, so it must have been
        // refreshed without reopening the store.
        EXPECT_EQ(Child(maple, "Price")->text(), "OWNED");
        store->CloseStore();
    }
}

TEST_F(StoreManagerTest, AnItemThatUnlocksNoCharacterIsNeverOwned) {
    store->VirtualItems[1].UnlocksPlayer = -1;
    save().Coins = 1000;
    // Every character is unlocked, so only the -1 can keep the second item from counting as owned.
    save().PlayersData.assign(10, PlayerData(true));
    EXPECT_TRUE(store->IsItemOwned(0));
    EXPECT_FALSE(store->IsItemOwned(1));
    // Index 2 is one past the last item, and the answer is a plain false.
    EXPECT_FALSE(store->IsItemOwned(2)) << "no such item";
    for (int i = 0; i < 2; ++i) {
        store->QueuePurchaseVirtualItem(1);
        ASSERT_EQ(NextAlert().title, "Confirm your purchase");
        Press("Purchase");
        DrainAlerts();
    }
    // Two purchases at 400 each take 1000 down to 200.
    EXPECT_EQ(save().Coins, 200) << "an item of its own may be bought again and again";
}

TEST_F(StoreManagerTest, AnUnlockDeliveredByAPurchaseOrRestoreRelabelsTheOpenStore) {
    save().PlayersData.assign(10, PlayerData(false));
    store->OpenStore(false);
    const engine::Button* bristle = store->VirtualItems[1].ItemButton.get();
    EXPECT_EQ(Child(bristle, "Price")->text(), "400");
    // The unlock is reported straight to the purchase controller while the panel is open; the
    // label must follow without OpenStore being called again. Character 7 belongs to the second
    // item.
    LMF_InAppController::Instance()->PlayerUnlocked(7);
    EXPECT_EQ(Child(bristle, "Price")->text(), "OWNED");
}

TEST_F(StoreManagerTest, AnItemInAnotherCurrencyCanNeverBeBought) {
    store->VirtualItems[1].Currency = CurrencyTypes::Other;
    // Far more coins than the price of 400, so the refusal can only come from the currency. The
    // alert names that currency instead of Coins.
    save().Coins = 100000;
    store->QueuePurchaseVirtualItem(1);
    const Alert a = NextAlert();
    EXPECT_EQ(a.title, "Purchase Failed");
    EXPECT_EQ(a.message, " You don't have enough Other.");
    EXPECT_TRUE(store->tempIdentifer.empty());
}

TEST_F(StoreManagerTest, OnlyPurchaseAndCancelAnswerThePrompt) {
    save().Coins = 500;
    store->QueuePurchaseVirtualItem(1);
    // Item 1 is used because its index differs from the idle value 0, which makes a pending
    // purchase visible in tempID.
    ASSERT_EQ(store->tempID, 1);
    store->ConfirmItemPurchase("Later");
    // The answer is compared with case, so the lower-case word neither buys nor cancels, and the
    // item stays pending.
    store->ConfirmItemPurchase("purchase");
    EXPECT_EQ(store->tempID, 1);
    EXPECT_EQ(store->tempIdentifer, "tilechase.item.oldbristle");
    EXPECT_EQ(save().Coins, 500);
    store->ConfirmItemPurchase("Purchase");
    EXPECT_EQ(save().Coins, 100);
    // Nothing pending any more: a second answer buys nothing.
    store->ConfirmItemPurchase("Purchase");
    EXPECT_EQ(save().Coins, 100);
}

TEST_F(StoreManagerTest, ABalanceSpentWhileThePromptIsOpenIsCheckedAgain) {
    save().Coins = 300;
    store->QueuePurchaseVirtualItem(0);
    ASSERT_EQ(NextAlert().title, "Confirm your purchase");
    // 300 was enough when the prompt opened and 100 is not when it is answered. Without a second
    // check the balance would fall to -200.
    save().Coins = 100;  // spent elsewhere meanwhile
    Press("Purchase");
    const auto alerts = DrainAlerts();
    ASSERT_EQ(alerts.size(), 1u);
    EXPECT_EQ(alerts[0].title, "Purchase Failed");
    EXPECT_EQ(save().Coins, 100);
    EXPECT_TRUE(save().PlayersData.empty() || !save().PlayersData[2].isUnlocked);
}

TEST_F(StoreManagerTest, APackButtonBuysItsOwnProduct) {
    struct Case {
        int pack;
        const char* outcome;
        int coins;
    };
    // Coins carry over from row to row: 500, then 1500 more for 2000, no change on the decline,
    // then 5000 more for 7000.
    const Case cases[] = {{0, "approve", 500}, {1, "approve", 2000}, {2, "decline", 2000}, {2, "approve", 7000}};
    store->OpenStore(false);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.pack);
        // The outcome has to be scripted before the click that starts the purchase.
        Script(std::string("purchase ") + c.outcome);
        ASSERT_TRUE(store->CurrencyItems[static_cast<std::size_t>(c.pack)].ItemButton->Click());
        // For a pack, tempID holds the Index of the product and not its place in the list; the
        // third pack, for example, has Index 3. It is still set after the click because the
        // outcome comes only with the next frame.
        EXPECT_EQ(store->tempID, store->CurrencyItems[static_cast<std::size_t>(c.pack)].Index);
        Frames(1);
        DrainAlerts();
        EXPECT_EQ(save().Coins, c.coins);
        EXPECT_EQ(store->tempID, 0);
        EXPECT_EQ(store->Coins->text(), std::to_string(c.coins));
    }
}

TEST_F(StoreManagerTest, GetIdentifiersListsTheConsumableProducts) {
    store->GetIdentifiers();
    // The store already listed three packs after its start, so filling the list again must not add
    // them a second time.
    ASSERT_EQ(store->CurrencyItems.size(), 3u);
    EXPECT_EQ(store->CurrencyItems[2].Index, 3);
    EXPECT_EQ(store->CurrencyItems[2].Identifier, "tilechase.coins.large");
    EXPECT_EQ(store->CurrencyItems[2].Name, "Chest of Coins");
    EXPECT_EQ(store->CurrencyItems[2].DisplayMessage, "5,000 coins to spend in the store.");
}

}  // namespace

namespace {

class StoreItemLookTest : public StoreManagerTest {
protected:
    const engine::Image* Face(int item) {
        return store->VirtualItems[item].ItemButton->gameObject().GetComponent<engine::Image>();
    }
    const engine::Image* Icon(int item) {
        const engine::GameObject* o = store->VirtualItems[item].ItemButton->gameObject().FindChild("Icon");
        return o ? o->GetComponent<engine::Image>() : nullptr;
    }
    /// The colour the character is drawn in on the arena, from its template made into an object.
    engine::Color FigureColour(const LMF_PlayerSelection& selection, int index) {
        const engine::Template* t = engine::Resources::LoadTemplate(selection.Players[index].Template);
        EXPECT_NE(t, nullptr);
        // The template is made into an object because the colour is read from the material of its
        // renderer. The material is copied, so the result does not depend on the object
        // afterwards.
        const engine::Material m = world().Instantiate(*t, {}, {}).GetComponent<engine::Renderer>()->material;
        return {m.r, m.g, m.b, m.a};
    }
};

TEST_F(StoreItemLookTest, EachItemShowsItsCharactersColour) {
    const LMF_PlayerSelection& selection = MakeSelection();
    save().PlayersData.assign(10, PlayerData(false));
    store->OpenStore(false);
    for (int item = 0; item < 2; ++item) {
        SCOPED_TRACE(store->VirtualItems[item].Name);
        ASSERT_NE(Icon(item), nullptr);
        // The expected colour comes from the character's own template and not from fixed numbers,
        // so giving a character a new colour means the store icon has to follow.
        EXPECT_EQ(Icon(item)->color, FigureColour(selection, store->VirtualItems[item].UnlocksPlayer));
        EXPECT_EQ(selection.Players[store->VirtualItems[item].UnlocksPlayer].PlayerName, store->VirtualItems[item].Name)
            << "the item is named after its character";
    }
    // Rules out that both icons merely show one shared colour.
    EXPECT_NE(Icon(0)->color, Icon(1)->color);
}

TEST_F(StoreItemLookTest, AnOwnedItemTakesTheOwnedLookAndLosesItWhenNoLongerOwned) {
    save().PlayersData.assign(10, PlayerData(false));
    store->OpenStore(false);
    const engine::Color face = Face(0)->color, price = Child(store->VirtualItems[0].ItemButton.get(), "Price")->color;
    // If the normal and the owned colours were equal, the checks further down would pass without
    // any change of look.
    ASSERT_NE(face, store->OwnedItemColor);
    ASSERT_NE(price, store->OwnedPriceColor);
    store->CloseStore();

    save().PlayersData[2].isUnlocked = true;  // Maple
    // The look is brought up to date on opening, so each change to the save is followed by a close
    // and a new OpenStore.
    store->OpenStore(false);
    EXPECT_EQ(Face(0)->color, store->OwnedItemColor);
    EXPECT_EQ(Child(store->VirtualItems[0].ItemButton.get(), "Price")->color, store->OwnedPriceColor);
    EXPECT_EQ(Face(1)->color, face) << "Old Bristle is not owned";
    store->CloseStore();

    save().PlayersData[2].isUnlocked = false;  // a reset of the progress
    store->OpenStore(false);
    // The owned colours must be undone as well as applied: the store has to return to the original
    // colours, not just skip the owned ones.
    EXPECT_EQ(Face(0)->color, face);
    EXPECT_EQ(Child(store->VirtualItems[0].ItemButton.get(), "Price")->color, price);
}

}  // namespace
