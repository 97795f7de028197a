/*
 * Turns template data into a working coin shop. Configure has to run before Awake: it fills the
 * item lists and widget paths that Awake then resolves, wires to taps and draws. A tap on a
 * virtual item checks ownership and balance, parks the choice in the temp fields and asks the
 * player; the answer comes back through a callback, which checks again before it takes coins from
 * the live save record. Coin packs leave through the purchase controller and return as a delivery,
 * credited by product identifier whatever is pending.
 */
#include "framework/LMF_StoreManager.h"

#include "framework/FrameworkCalls.h"
#include "framework/LMFSettings.h"
#include "framework/LMF_InAppController.h"
#include "framework/LMF_SaveSystem.h"
#include "framework/SaveData.h"
#include "platform/core/Log.h"
#include "platform/core/World.h"
#include "platform/sdk/native/NativeServices.h"
#include "platform/ui/Image.h"
#include "platform/ui/WidgetRefs.h"

using engine::SetActive;
using engine::SetText;

namespace {

void Warn(const std::string& message) { engine::Log::Warning("LMF_StoreManager: " + message); }

/// The price label of an item whose character the player already has.
constexpr const char* kOwnedLabel = "OWNED";

// Gives null for a missing button, child or component alike, so callers test one pointer and a
// partly built button is simply left as it is.
template <class W>
W* ChildWidget(engine::Button* button, const char* child) {
    if (!button) return nullptr;
    engine::GameObject* c = button->gameObject().FindChild(child);
    return c ? c->GetComponent<W>() : nullptr;
}

void SetChildText(engine::Button* button, const char* child, const std::string& text) {
    if (auto* t = ChildWidget<engine::Text>(button, child)) t->SetText(text);
}

// Leaves `out` as it was when the key gives no string or the name is unknown; only the unknown
// name is logged.
void ReadCurrency(const engine::Json& j, const char* key, CurrencyTypes& out) {
    std::string name;
    if (!engine::Read(j, key, name)) return;
    if (auto c = TovaniInteractive::Shared::Parse<CurrencyTypes>(name)) out = *c;
    else Warn(std::string("unknown currency \"") + name + "\" for " + key);
}

// Prices are subtracted from the balance and pack amounts added to it, so a negative one would
// work backwards: a price of -50 would give the buyer 50 coins.
int NonNegative(int value, const char* what) {
    if (value >= 0) return value;
    Warn(std::string(what) + " " + std::to_string(value) + " is below 0; using 0");
    return 0;
}

}  // namespace

LMF_StoreManager* LMF_StoreManager::Instance() { return Live::Get(); }

void LMF_StoreManager::Configure(const engine::Json& j) {
    engine::Read(j, "StorePanel", paths_.panel);
    engine::Read(j, "Coins", paths_.coins);
    engine::Read(j, "CloseButton", paths_.close);
    engine::Read(j, "OwnedItemColor", OwnedItemColor);
    engine::Read(j, "OwnedPriceColor", OwnedPriceColor);
    // An array in the template replaces the whole list, even when it is empty; a missing or
    // non-array value keeps the items already there. The item list and its button paths are
    // cleared together because they are matched by position.
    if (auto it = j.find("VirtualItems"); it != j.end() && it->is_array()) {
        VirtualItems.clear();
        paths_.virtualButtons.clear();
        for (const auto& e : *it) {
            // Skipped before either list grows, so positions stay aligned. Ids count only the kept
            // entries: an object, a number and an object give ids 0 and 1.
            if (!e.is_object()) continue;
            VirtualItem item;
            engine::Read(e, "Name", item.Name);
            engine::Read(e, "Description", item.Description);
            engine::Read(e, "Identifier", item.Identifier);
            ReadCurrency(e, "Currency", item.Currency);
            engine::Read(e, "Price", item.Price);
            item.Price = NonNegative(item.Price, "Price");
            engine::Read(e, "Icon", item.Icon);
            engine::Read(e, "UnlocksPlayer", item.UnlocksPlayer);
            std::string button;
            engine::Read(e, "ItemButton", button);
            VirtualItems.push_back(item);
            // Pushed even when empty: an item without a button still needs its slot, or later
            // items would get their neighbour's button.
            paths_.virtualButtons.push_back(button);
        }
    }
    if (auto it = j.find("CurrencyItems"); it != j.end() && it->is_array()) {
        CurrencyItems.clear();
        paths_.currencyButtons.clear();
        for (const auto& e : *it) {
            if (!e.is_object()) continue;
            CurrencyItem item;
            engine::Read(e, "Name", item.Name);
            engine::Read(e, "Index", item.Index);
            engine::Read(e, "DisplayMessage", item.DisplayMessage);
            engine::Read(e, "Identifier", item.Identifier);
            engine::Read(e, "Price", item.Price);
            ReadCurrency(e, "CurrencyType", item.CurrencyType);
            engine::Read(e, "AmountToGive", item.AmountToGive);
            item.AmountToGive = NonNegative(item.AmountToGive, "AmountToGive");
            engine::Read(e, "Icon", item.Icon);
            std::string button;
            engine::Read(e, "ItemButton", button);
            CurrencyItems.push_back(item);
            paths_.currencyButtons.push_back(button);
        }
    }
}

void LMF_StoreManager::Awake() {
    // A second copy leaves before it binds or listens to anything, so only the claimed instance
    // reacts to taps.
    if (!Live::Claim(*this)) {
        world().Destroy(&gameObject());
        return;
    }
    gameObject().DontDestroyOnLoad();
    // The buttons must be found first: InitializeStore reads the ItemButton refs to label them and
    // add listeners.
    BindButtons();
    InitializeStore();
    StartCoroutine(UpdateCoinsLater());
}

// The listeners capture this object, so they are taken off buttons that may outlive it. Buttons
// whose ref reads null are skipped.
void LMF_StoreManager::OnDestroy() {
    if (engine::Button* close = CloseButton.get()) close->RemoveListener(this);
    for (const VirtualItem& item : VirtualItems)
        if (engine::Button* b = item.ItemButton.get()) b->RemoveListener(this);
    for (const CurrencyItem& item : CurrencyItems)
        if (engine::Button* b = item.ItemButton.get()) b->RemoveListener(this);
    Live::Release(*this);
}

void LMF_StoreManager::BindButtons() {
    // An empty path means the template named no widget and stays silent; a path that leads nowhere
    // is logged.
    auto find = [&](const std::string& path) -> engine::GameObject* {
        if (path.empty()) return nullptr;
        engine::GameObject* o = gameObject().FindChildPath(path);
        if (!o) Warn("nothing at " + path);
        return o;
    };
    // Assigned only when found, so a panel set from code survives a missing path. The button refs
    // below are overwritten with null in that case.
    if (engine::GameObject* panel = find(paths_.panel)) StorePanel = panel;
    if (engine::GameObject* coins = find(paths_.coins)) Coins = coins->GetComponent<engine::Text>();
    auto button = [&](const std::string& path) -> engine::Button* {
        engine::GameObject* o = find(path);
        return o ? o->GetComponent<engine::Button>() : nullptr;
    };
    CloseButton = button(paths_.close);
    if (engine::Button* close = CloseButton.get()) close->AddListener(this, [this] { CloseStore(); });
    // Bounded by both lists because VirtualItems is public and can hold items added without a
    // path.
    for (std::size_t i = 0; i < VirtualItems.size() && i < paths_.virtualButtons.size(); ++i)
        VirtualItems[i].ItemButton = button(paths_.virtualButtons[i]);
    for (std::size_t i = 0; i < CurrencyItems.size() && i < paths_.currencyButtons.size(); ++i)
        CurrencyItems[i].ItemButton = button(paths_.currencyButtons[i]);
}

// `button` must not be null. Missing children are skipped, and an empty `icon` keeps the sprite
// the button already has.
void LMF_StoreManager::LabelButton(engine::Button* button, const std::string& name, const std::string& price,
                                   const std::string& icon) {
    SetChildText(button, "Name", name);
    SetChildText(button, "Price", price);
    if (engine::GameObject* c = button->gameObject().FindChild("Icon"))
        if (auto* image = c->GetComponent<engine::Image>(); image && !icon.empty()) image->sprite = icon;
}

void LMF_StoreManager::InitializeStore() {
    SetActive(StorePanel, false);
    // The authored colours are recorded before UpdateItems runs at the end. Read after it, the
    // owned tint would be taken for the normal look and could not be undone. Items without a
    // button keep a default slot so that indexes still match.
    looks_.assign(VirtualItems.size(), Look{});
    for (std::size_t i = 0; i < VirtualItems.size(); ++i) {
        const VirtualItem& item = VirtualItems[i];
        engine::Button* button = item.ItemButton.get();
        if (!button) continue;
        if (auto* face = button->gameObject().GetComponent<engine::Image>()) looks_[i].face = face->color;
        if (auto* price = ChildWidget<engine::Text>(button, "Price")) looks_[i].price = price->color;
        LabelButton(button, item.Name, std::to_string(item.Price), item.Icon);
        // The listener keeps the position, not a reference to the item, since a reference would
        // dangle if the vector were refilled or grew.
        const int id = static_cast<int>(i);
        button->AddListener(this, [this, id] { QueuePurchaseVirtualItem(id); });
    }
    for (const CurrencyItem& item : CurrencyItems) {
        engine::Button* button = item.ItemButton.get();
        if (!button) continue;
        LabelButton(button, item.Name, item.Price, item.Icon);
        // This is the product number from the template's "Index", not the position in
        // CurrencyItems; it goes to the purchase controller unchanged.
        const int index = item.Index;
        button->AddListener(this, [this, index] { PurchaseCurrencyItem(index); });
    }
    UpdateItems();
}

// Start-up does not write the coin text, so it keeps its authored content until this runs after
// two seconds or the store is opened or closed.
engine::Routine LMF_StoreManager::UpdateCoinsLater() {
    co_await engine::WaitForSeconds{2.0f};
    UpdateCoins();
}

void LMF_StoreManager::OpenStore(bool StopTime) {
    // Balance and ownership can change while the store is hidden, so both are redrawn before the
    // panel shows.
    UpdateCoins();
    UpdateItems();
    SetActive(StorePanel, true);
    ButtonPressed();
    if (StopTime) world().time().timeScale = LMFSettings::GetPauseTimeScale();
}

void LMF_StoreManager::CloseStore() {
    UpdateCoins();
    SetActive(StorePanel, false);
    world().time().timeScale = LMFSettings::GetDefaultTimeScale();
    ButtonPressed();
}

// Decides whether a tap may lead to a prompt; no coins move here. Ownership is tested before the
// balance, so a player who has the character hears that instead of being told to find more coins.
void LMF_StoreManager::QueuePurchaseVirtualItem(int id) {
    if (id < 0 || id >= static_cast<int>(VirtualItems.size())) {
        Warn("no virtual item " + std::to_string(id));
        return;
    }
    const VirtualItem& item = VirtualItems[static_cast<std::size_t>(id)];
    if (IsItemOwned(id)) {
        // The label may date from before the character was acquired, so it is redrawn along with
        // the refusal.
        UpdateItems();
        frameworkcalls::ShowAlreadyOwned(world(), item.Name);
        return;
    }
    if (!CurrencyCheck(item.Price, item.Currency)) {
        frameworkcalls::ShowAlert(world(), "Purchase Failed",
                                  " You don't have enough " + std::string(ToString(item.Currency)) + ".");
        return;
    }
    // Set only after the checks pass, so a refused tap does not disturb a pending choice.
    tempID = id;
    ShowItemPurchasePrompt(item.Name, std::to_string(item.Price), item.Identifier, item.Currency);
}

void LMF_StoreManager::ShowItemPurchasePrompt(const std::string& itemName, const std::string& itemPrice,
                                              const std::string& identifier, CurrencyTypes currency) {
    tempIdentifer = identifier;
    tempCurrency = currency;
    // The answer can arrive after the store is gone. The callback therefore holds a Ref and tests
    // it, where a captured raw pointer could dangle.
    engine::Ref<LMF_StoreManager> self(this);
    frameworkcalls::ShowAlert(
        world(), "Confirm your purchase",
        "Do you want to buy " + itemName + " for " + itemPrice + " " + std::string(ToString(currency)) + "?",
        {"Purchase", "Cancel"}, [self](const std::string& button) {
            if (LMF_StoreManager* store = self.get()) store->ConfirmItemPurchase(button);
        });
}

// The compared strings must stay equal to the button labels passed in ShowItemPurchasePrompt, or
// an answer would be ignored and the choice would stay pending.
void LMF_StoreManager::ConfirmItemPurchase(const std::string& _buttonPressed) {
    if (_buttonPressed == "Purchase") {
        PurchaseVirtualItem();
    } else if (_buttonPressed == "Cancel") {
        // 0 is also the id of the first item, so it is the emptied tempIdentifer that marks
        // nothing as pending.
        tempID = 0;
        tempIdentifer.clear();
    }
}

// Completes the pending purchase. Everything that can refuse comes first; then coins, unlock, save
// and messages follow, and each path past the first check ends with the pending fields cleared.
// With 500 coins and a price of 200, the balance becomes 300, and a second call returns at once
// because tempIdentifer is empty.
void LMF_StoreManager::PurchaseVirtualItem() {
    if (tempIdentifer.empty()) return;
    SaveData* save = SaveData::Instance();
    if (!save || tempID < 0 || tempID >= static_cast<int>(VirtualItems.size())) {
        Warn("no virtual item " + std::to_string(tempID) + " pending");
        tempID = 0;
        tempIdentifer.clear();
        return;
    }
    // A copy, so the name and price used below hold even if VirtualItems changes during the calls
    // in between.
    const VirtualItem item = VirtualItems[static_cast<std::size_t>(tempID)];
    // The character may have become the player's while the prompt was open (a restore's
    // delivery): refuse before any coin moves.
    if (IsItemOwned(tempID)) {
        tempID = 0;
        tempIdentifer.clear();
        UpdateItems();
        frameworkcalls::ShowAlreadyOwned(world(), item.Name);
        return;
    }
    // The balance may have changed while the prompt was open (a match reward, another
    // purchase): check it again rather than let it go below zero.
    if (!CurrencyCheck(item.Price, tempCurrency)) {
        tempID = 0;
        tempIdentifer.clear();
        frameworkcalls::ShowAlert(world(), "Purchase Failed",
                                  " You don't have enough " + std::string(ToString(tempCurrency)) + ".");
        return;
    }
    // CurrencyCheck has already turned away other currencies and short balances, so this cannot
    // take the balance below zero.
    if (tempCurrency == CurrencyTypes::Coins) save->Coins -= item.Price;
    if (tempIdentifer == "onehundred_bullets") engine::Log::Info("One Hundred Bullets");
    // A negative UnlocksPlayer marks an item that unlocks no character. Without a purchase
    // controller, the flag is set directly in the save record.
    if (item.UnlocksPlayer >= 0) {
        if (LMF_InAppController* purchases = LMF_InAppController::Instance())
            purchases->PlayerUnlocked(item.UnlocksPlayer);
        else {
            // The argument is a count, not an index: unlocking character 2 needs three entries, so
            // 3 is passed before PlayersData is indexed.
            frameworkcalls::PadPlayersData(item.UnlocksPlayer + 1);
            save->PlayersData[static_cast<std::size_t>(item.UnlocksPlayer)].isUnlocked = true;
        }
    }
    frameworkcalls::PlaySound(SoundType::VirtualItemPurchased);
    // Comes after both the payment and the unlock, so the file written here holds the two
    // together.
    LMF_SaveSystem::SaveProgress();
    frameworkcalls::ShowAlert(world(), "Item Purchased", item.Name + " Added to Your Inventory !");
    tempID = 0;
    tempIdentifer.clear();
    UpdateCoins();
    UpdateItems();
}

// Only starts the purchase. No coins are added here; they come with the delivery, through
// CreditCoinPack.
void LMF_StoreManager::PurchaseCurrencyItem(int ID) {
    tempID = ID;
    if (LMF_InAppController* purchases = LMF_InAppController::Instance()) purchases->BuyInAppProduct(ID);
    else Warn("no purchase controller to buy product " + std::to_string(ID));
}

// The first match wins when two packs share an identifier. An empty identifier is refused up
// front, or it would match a pack that has none. The pointer leads into CurrencyItems and is good
// only until that list changes.
const CurrencyItem* LMF_StoreManager::PackFor(const std::string& identifier) const {
    if (identifier.empty()) return nullptr;
    for (const CurrencyItem& item : CurrencyItems)
        if (item.Identifier == identifier) return &item;
    return nullptr;
}

// Takes the same path as a delivery with a transaction, but passes an empty one and drops the
// result.
void LMF_StoreManager::CurrencyItemPurchased(const std::string& item_identifier) {
    CreditCoinPack(item_identifier, "");
}

// Adds the pack to the balance, notes the transaction and saves, in that order: 120 coins and a
// pack of 500 give 620. The coins stay in the live record even when the save fails, and the result
// lets the caller tell the two cases apart.
LMF_StoreManager::Credit LMF_StoreManager::CreditCoinPack(const std::string& item_identifier,
                                                          const std::string& transaction) {
    tempID = 0;
    const CurrencyItem* found = PackFor(item_identifier);
    SaveData* save = SaveData::Instance();
    if (!found || !save) {
        Warn("no coin pack sells \"" + item_identifier + "\"; nothing credited");
        return Credit::NotCredited;
    }
    const CurrencyItem pack = *found;
    if (pack.CurrencyType == CurrencyTypes::Coins) save->Coins += pack.AmountToGive;
    // Noted before the save so that one file holds both coins and transaction. Noted afterwards, a
    // restart could load the coins without the note, and a repeated delivery would be credited
    // twice.
    save->RecordPurchase(transaction);
    const bool saved = LMF_SaveSystem::SaveProgress();
    frameworkcalls::ShowAlert(world(), "Item Purchased", pack.DisplayMessage);
    if (!saved) frameworkcalls::ShowAlert(world(), kNotSavedTitle, kNotSavedMessage);
    frameworkcalls::PlaySound(SoundType::CurrencyItemPurchase);
    UpdateCoins();
    return saved ? Credit::Saved : Credit::NotSaved;
}

void LMF_StoreManager::CurrencyPurchaseFailed(const std::string&) { tempID = 0; }

// A balance equal to the amount is enough: 200 coins buy an item priced 200. Without a save
// record, or for a currency other than Coins, the answer is false even for an amount of 0.
bool LMF_StoreManager::CurrencyCheck(int amount, CurrencyTypes currency) const {
    const SaveData* save = SaveData::Instance();
    return currency == CurrencyTypes::Coins && save && save->Coins >= amount;
}

void LMF_StoreManager::UpdateCoins() {
    const SaveData* save = SaveData::Instance();
    SetText(Coins, std::to_string(save ? save->Coins : 0));
}

// An id out of range or an item that unlocks no character counts as not owned, so such an item can
// be bought again and again.
bool LMF_StoreManager::IsItemOwned(int id) const {
    if (id < 0 || id >= static_cast<int>(VirtualItems.size())) return false;
    const int character = VirtualItems[static_cast<std::size_t>(id)].UnlocksPlayer;
    return character >= 0 && frameworkcalls::IsCharacterOwned(world(), character);
}

// Rebuilds each label and look from current state, so it can be called at any time and repeated
// without harm.
void LMF_StoreManager::UpdateItems() {
    for (std::size_t i = 0; i < VirtualItems.size(); ++i) {
        const VirtualItem& item = VirtualItems[i];
        const bool owned = IsItemOwned(static_cast<int>(i));
        SetChildText(item.ItemButton.get(), "Price", owned ? kOwnedLabel : std::to_string(item.Price));
        ShowItemLook(i, owned);
    }
}

// Writes a colour in both cases, so an item that stops being owned gets its authored look back.
// Items added after InitializeStore have no recorded look and are skipped. The icon is tinted only
// when the item names no sprite of its own.
void LMF_StoreManager::ShowItemLook(std::size_t i, bool owned) {
    engine::Button* button = VirtualItems[i].ItemButton.get();
    if (!button || i >= looks_.size()) return;
    if (auto* face = button->gameObject().GetComponent<engine::Image>())
        face->color = owned ? OwnedItemColor : looks_[i].face;
    if (auto* price = ChildWidget<engine::Text>(button, "Price"))
        price->color = owned ? OwnedPriceColor : looks_[i].price;
    // The character is looked up now, not at start-up: the selection screen may come later.
    if (auto* icon = ChildWidget<engine::Image>(button, "Icon"); icon && VirtualItems[i].Icon.empty())
        if (const auto colour = frameworkcalls::CharacterColour(world(), VirtualItems[i].UnlocksPlayer))
            icon->color = *colour;
}

void LMF_StoreManager::ButtonPressed() { frameworkcalls::PlaySound(SoundType::ButtonPressed); }

// Index keeps the position in the full product list, not among the consumables: if products 0 and
// 2 are consumable, the two packs get indexes 0 and 2.
void LMF_StoreManager::GetIdentifiers() {
    CurrencyItems.clear();
    const auto& products = world().Service<engine::native::NativeServices>().billing().Products();
    for (std::size_t i = 0; i < products.size(); ++i)
        if (products[i].consumable)
            CurrencyItems.emplace_back(products[i].name, static_cast<int>(i), products[i].description,
                                       products[i].identifier);
}
