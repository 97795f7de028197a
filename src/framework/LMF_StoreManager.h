#pragma once

#include <string>
#include <vector>

#include "framework/CurrencyItem.h"
#include "framework/FrameworkEnums.h"
#include "framework/VirtualItem.h"
#include "platform/core/Component.h"
#include "platform/core/GameObject.h"
#include "platform/core/ProcessWide.h"
#include "platform/core/Ref.h"
#include "platform/core/Routine.h"
#include "platform/json/JsonFields.h"
#include "platform/ui/Text.h"

/// The coin store: virtual items bought with coins after a "Purchase"/"Cancel" prompt, and coin
/// packs bought with money through the purchase controller (LMF_InAppController).
///
/// One live instance per process (Instance), surviving scene loads; a later copy destroys its
/// own object. The store panel is a child of the store's object.
///
/// Coin packs are credited by the delivered product identifier: a delivery with no purchase
/// pending (a purchase completed after a restart, a stale index after a failure) credits the
/// pack of that product, or nothing with a warning when no pack sells it.
///
/// An item that unlocks a character the player already has (bought on the selection screen,
/// in the store or delivered by a restore) reads "OWNED" instead of its price, and a tap on it
/// is refused with the "Already Owned" alert before any prompt or coin: the store and the
/// selection judge "owned" alike (frameworkcalls::IsCharacterOwned). An owned item reads so at a
/// glance: its face and price take OwnedItemColor and OwnedPriceColor. An item's "Icon" shows
/// the colour of the character it unlocks (frameworkcalls::CharacterColour).
///
/// Template form (component "LMF_StoreManager"):
///   "StorePanel": "StorePanel", "Coins": "StorePanel/Window/Coins/Text",
///   "CloseButton": "StorePanel/Window/CloseButton"   (child paths; the button calls CloseStore)
///   "OwnedItemColor": [r, g, b], "OwnedPriceColor": [r, g, b]
///   "VirtualItems": [{"Name", "Description", "Identifier", "Currency": "Coins", "Price",
///                     "Icon", "ItemButton": "<path>", "UnlocksPlayer": 2}]
///   "CurrencyItems": [{"Name", "Index", "DisplayMessage", "Identifier", "Price",
///                      "CurrencyType", "AmountToGive", "Icon", "ItemButton": "<path>"}]
class LMF_StoreManager : public engine::Component {
public:
    static LMF_StoreManager* Instance();

    std::vector<VirtualItem> VirtualItems;
    std::vector<CurrencyItem> CurrencyItems;
    engine::Ref<engine::GameObject> StorePanel;
    engine::Ref<engine::Text> Coins;
    engine::Ref<engine::Button> CloseButton;
    int tempID = 0;
    std::string tempIdentifer;  ///< Empty when nothing is pending.
    CurrencyTypes tempCurrency = CurrencyTypes::Coins;
    /// The face and the price text of an item the player owns.
    engine::Color OwnedItemColor{0.24f, 0.26f, 0.3f, 1};
    engine::Color OwnedPriceColor{0.5f, 0.95f, 0.55f, 1};

    /// Shows the store; with `StopTime` the global time scale becomes the pause scale.
    void OpenStore(bool StopTime);
    /// Hides the store and sets the default time scale.
    void CloseStore();
    void QueuePurchaseVirtualItem(int id);
    void ShowItemPurchasePrompt(const std::string& itemName, const std::string& itemPrice,
                                const std::string& identifier, CurrencyTypes currency);
    /// The prompt's answer: "Purchase" buys, "Cancel" clears the pending item, others nothing.
    void ConfirmItemPurchase(const std::string& _buttonPressed);
    void PurchaseVirtualItem();
    void PurchaseCurrencyItem(int ID);
    /// Credits the coin pack sold as `item_identifier` (see the class note).
    void CurrencyItemPurchased(const std::string& item_identifier);
    static constexpr const char* kNotSavedTitle = "Purchase Not Saved";
    static constexpr const char* kNotSavedMessage =
        "Your coins could not be saved (the disk may be full). The purchase is kept and is delivered again at "
        "the next start if it is still not saved.";
    /// What became of a coin-pack delivery.
    enum class Credit {
        Saved,        ///< credited, and the save holding the coins is on disk
        NotSaved,     ///< credited in play, but the save failed (said in an alert)
        NotCredited,  ///< no pack sells the product, or there is no save record
    };
    /// Credits the coin pack sold as `item_identifier` for the purchase `transaction` (noted in
    /// the save with the coins, so a later delivery of it is known) and saves. A failed save is
    /// said to the player in an alert, "Purchase Not Saved", after "Item Purchased".
    Credit CreditCoinPack(const std::string& item_identifier, const std::string& transaction);
    /// A coin-pack purchase failed: nothing is pending any more.
    void CurrencyPurchaseFailed(const std::string& item_identifier);
    bool CurrencyCheck(int amount, CurrencyTypes currency) const;
    void UpdateCoins();
    /// Shows each virtual item's price, or "OWNED" in the owned look for one whose character is
    /// owned already, and its character's colour on its icon.
    void UpdateItems();
    /// Whether virtual item `id` unlocks a character the player already has.
    bool IsItemOwned(int id) const;
    void ButtonPressed();
    /// Rebuilds CurrencyItems with one entry per consumable product of the billing list.
    void GetIdentifiers();

    /// The coin pack sold as `identifier`, or null.
    const CurrencyItem* PackFor(const std::string& identifier) const;

    void Configure(const engine::Json& j);

protected:
    void Awake() override;
    void OnDestroy() override;

private:
    struct Paths {
        std::string panel, coins, close;
        std::vector<std::string> virtualButtons, currencyButtons;
    };
    void InitializeStore();
    void BindButtons();
    void LabelButton(engine::Button* button, const std::string& name, const std::string& price,
                     const std::string& icon);
    engine::Routine UpdateCoinsLater();
    void ShowItemLook(std::size_t i, bool owned);
    /// Each virtual item's face and price colours as authored, for an item not owned.
    struct Look {
        engine::Color face, price;
    };
    std::vector<Look> looks_;

    Paths paths_;
    using Live = engine::ProcessWide<LMF_StoreManager>;
};
