/*
 * Turns store transactions into unlocked content and coins. Awake claims the single live instance,
 * builds the non-consumable items from the template and requests the products, and OnEnable
 * subscribes to the billing events. A verified purchase is first matched against the
 * non-consumable items, whose actions then run; without a match it goes to the store manager as a
 * coin pack. Restored purchases take the item route only. A coin pack's transaction is finished
 * once its coins are saved, which keeps a crash from losing or doubling them.
 */
#include "framework/LMF_InAppController.h"

#include <charconv>

#include "ads/AdsManager.h"
#include "framework/FrameworkCalls.h"
#include "framework/LMF_PlayerSelection.h"
#include "framework/LMF_SaveSystem.h"
#include "framework/LMF_StoreManager.h"
#include "framework/SaveData.h"
#include "platform/core/Log.h"
#include "platform/core/World.h"
#include "platform/sdk/native/NativeServices.h"

using engine::native::BillingProduct;
using engine::native::BillingTransaction;
using engine::native::TransactionState;
using engine::native::VerificationState;

namespace {

engine::native::Billing& BillingOf(engine::World& world) {
    return world.Service<engine::native::NativeServices>().billing();
}

void Warn(const std::string& message) { engine::Log::Warning("LMF_InAppController: " + message); }

}  // namespace

LMF_InAppController* LMF_InAppController::Instance() { return Live::Get(); }

void LMF_InAppController::Configure(const engine::Json& j) {
    auto it = j.find("NonConsumeableItems");
    // Without an array the earlier items stay; with one, even an empty one, they are replaced as a
    // whole.
    if (it == j.end() || !it->is_array()) return;
    authored_.clear();
    for (const auto& entry : *it) {
        AuthoredItem item;
        // An entry without an identifier could never match a purchase, so it is skipped and the
        // rest still load.
        if (!entry.is_object() || !engine::Read(entry, "ItemIdentifier", item.identifier)) {
            Warn("a non-consumable item needs an \"ItemIdentifier\" text");
            continue;
        }
        // Actions are optional and kept as plain text here; Awake turns them into functions and
        // drops the unknown ones.
        if (auto a = entry.find("actions"); a != entry.end() && a->is_array())
            for (const auto& name : *a)
                if (name.is_string()) item.actions.push_back(name.get<std::string>());
        authored_.push_back(std::move(item));
    }
}

// A second instance destroys its own object and returns before any setup. OnEnable compares
// against Instance() as well, so a duplicate does not subscribe and no purchase is delivered
// twice.
void LMF_InAppController::Awake() {
    if (!Live::Claim(*this)) {
        world().Destroy(&gameObject());
        return;
    }
    gameObject().DontDestroyOnLoad();
    NonConsumeableItems.clear();
    for (const AuthoredItem& authored : authored_) {
        NonConsumeableItem item(authored.identifier);
        // The callback and its name are added together, so both lists keep the same length and
        // order. A name that ActionNamed refuses is left out of both.
        for (const std::string& name : authored.actions)
            if (auto action = ActionNamed(name)) {
                item.NonConsumeableItemPurchaseCallback.push_back(std::move(action));
                item.actionNames.push_back(name);
            }
        NonConsumeableItems.push_back(std::move(item));
    }
    m_products = BillingOf(world()).Products();
    // Cleared before the request, so that only an answer to this request can set it.
    m_productRequestFinished = false;
    RequestBillingProducts(m_products);
}

void LMF_InAppController::OnEnable() {
    if (Instance() == this) Subscribe();
}

void LMF_InAppController::OnDisable() { Unsubscribe(); }

void LMF_InAppController::OnDestroy() {
    Unsubscribe();
    Live::Release(*this);
}

void LMF_InAppController::Subscribe() {
    // The flag makes repeated calls harmless: listeners are added once per enable, and OnDestroy
    // may unsubscribe again after OnDisable already has.
    if (subscribed_) return;
    subscribed_ = true;
    auto& billing = BillingOf(world());
    billing.DidFinishRequestForBillingProducts.AddListener(
        this, [this](const std::vector<BillingProduct>& p, const std::string& e) {
            OnDidFinishRequestForBillingProducts(p, e);
        });
    billing.DidFinishProductPurchase.AddListener(
        this, [this](const BillingTransaction& t) { OnDidFinishProductPurchase(t); });
    billing.DidFinishRestoringPurchases.AddListener(
        this, [this](const std::vector<BillingTransaction>& t, const std::string& e) {
            OnDidFinishRestoringPurchases(t, e);
        });
}

void LMF_InAppController::Unsubscribe() {
    if (!subscribed_) return;
    subscribed_ = false;
    auto& billing = BillingOf(world());
    billing.DidFinishRequestForBillingProducts.RemoveListener(this);
    billing.DidFinishProductPurchase.RemoveListener(this);
    billing.DidFinishRestoringPurchases.RemoveListener(this);
}

// Splits the text at its first space into a verb and an argument: "PlayerUnlocked 3" gives
// "PlayerUnlocked" and "3". Later spaces stay in the argument, so an alert message can be a whole
// sentence. An unknown verb or a bad argument gives a warning and an empty function.
std::function<void()> LMF_InAppController::ActionNamed(const std::string& action) {
    const std::size_t space = action.find(' ');
    const std::string verb = action.substr(0, space);
    const std::string argument = space == std::string::npos ? std::string() : action.substr(space + 1);
    if (verb == "AdsRemoved" && argument.empty()) return [this] { AdsRemoved(); };
    if (verb == "PlayerUnlocked") {
        int id = -1;
        const auto [end, ec] = std::from_chars(argument.data(), argument.data() + argument.size(), id);
        // The number must use up the whole argument and lie in 0..kMaxPlayers-1. "3x" stops before
        // the "x" and is refused, "-1" parses but fails the range, and an empty argument is a
        // parse error.
        if (ec == std::errc() && end == argument.data() + argument.size() && id >= 0 && id < kMaxPlayers)
            return [this, id] { PlayerUnlocked(id); };
    }
    if (verb == "PurchaseAlertMessage" && !argument.empty())
        return [this, argument] { PurchaseAlertMessage(argument); };
    Warn("unknown delivery action \"" + action + "\"");
    return {};
}

std::optional<BillingProduct> LMF_InAppController::GetCurrentProduct(int id) {
    // The id is a position in m_products, not a store identifier, so the order of the billing
    // product list decides what a button buys.
    if (id >= 0 && id < static_cast<int>(m_products.size())) return m_products[static_cast<std::size_t>(id)];
    Warn("no product at index " + std::to_string(id) + " (the list has " + std::to_string(m_products.size()) + ")");
    frameworkcalls::ShowAlert(world(), "Purchase Failed",
                              "Unable to purchase item at this time, please try again later.");
    return std::nullopt;
}

void LMF_InAppController::BuyProduct(const BillingProduct& product) {
    BillingOf(world()).BuyProduct(product.identifier);
}

void LMF_InAppController::BuyInAppProduct(int item_id) {
    if (auto product = GetCurrentProduct(item_id)) BuyProduct(*product);
}

bool LMF_InAppController::IsProductPurchased(const BillingProduct& product) {
    return BillingOf(world()).IsProductPurchased(product.identifier);
}

void LMF_InAppController::RequestBillingProducts(const std::vector<BillingProduct>& products) {
    std::vector<std::string> ids;
    // Products without an identifier cannot be asked for and are left out of the request.
    for (const BillingProduct& p : products)
        if (!p.identifier.empty()) ids.push_back(p.identifier);
    BillingOf(world()).RequestProducts(ids);
}

void LMF_InAppController::RestorePurchases() { BillingOf(world()).RestorePurchases(); }

void LMF_InAppController::OnDidFinishRequestForBillingProducts(const std::vector<BillingProduct>& products,
                                                               const std::string&) {
    // An empty answer leaves the flag false. Once set, it stays set until Awake clears it.
    if (!products.empty() && !m_productRequestFinished) m_productRequestFinished = true;
}

// Runs the actions of each item with this identifier and reports whether there was one. The
// purchase handler relies on the result to tell items from coin packs, so an item without actions
// still counts as a match.
bool LMF_InAppController::DeliverNonConsumeable(const std::string& productIdentifier) {
    bool matched = false;
    // Walks by index and reads the size afresh at each pass, because an action may change the list
    // and would invalidate iterators.
    for (std::size_t i = 0; i < NonConsumeableItems.size(); ++i) {
        if (NonConsumeableItems[i].ItemIdentifier != productIdentifier) continue;
        matched = true;
        // A copy: an action may change the list (a tool rebuilding it).
        const auto actions = NonConsumeableItems[i].NonConsumeableItemPurchaseCallback;
        if (actions.empty()) engine::Log::Error("No callback have been defined for item " + productIdentifier);
        for (const auto& action : actions) action();
        frameworkcalls::PlaySound(SoundType::CurrencyItemPurchase);
    }
    return matched;
}

void LMF_InAppController::OnDidFinishProductPurchase(const BillingTransaction& transaction) {
    // A failure delivers nothing, so it is reported whatever its receipt says: stores send
    // declined and cancelled purchases unverified, and the pending purchase must end.
    if (transaction.state == TransactionState::Failed) {
        PurchaseFailed(transaction.productIdentifier);
        return;
    }
    // Beyond failures only verified transactions go on; others are neither delivered nor finished
    // here.
    if (transaction.verification != VerificationState::Success) return;
    // The delivery happens inside the condition: an item that matches is delivered there, and only
    // an identifier without a match is tried as a coin pack.
    if (transaction.state == TransactionState::Purchased && !DeliverNonConsumeable(transaction.productIdentifier))
        DeliverCoinPack(transaction);
}

// The transaction identifier guards against crediting twice: it is looked up in the save first,
// then passed along with the credit.
void LMF_InAppController::DeliverCoinPack(const BillingTransaction& transaction) {
    const std::string& id = transaction.transactionIdentifier;
    const SaveData* save = SaveData::Instance();
    if (save && !id.empty() && save->HoldsPurchase(id)) {
        // Delivered again (a crash came after the save and before the store heard of it).
        engine::Log::Info("LMF_InAppController: purchase " + id + " is in the save already; not credited again");
        // The coins were saved in an earlier run, so only the finish is left to do; without it the
        // store would go on delivering this purchase.
        BillingOf(world()).FinishTransaction(id);
        return;
    }
    LMF_StoreManager* store = LMF_StoreManager::Instance();
    if (!store) {
        Warn("coin pack " + transaction.productIdentifier + " delivered with no store to credit it; kept open");
        return;
    }
    // Finished only once the coins are on disk: until then the store keeps it open and
    // delivers it again at the next start.
    if (store->CreditCoinPack(transaction.productIdentifier, id) == LMF_StoreManager::Credit::Saved && !id.empty())
        BillingOf(world()).FinishTransaction(id);
}

// The transaction does not tell which screen began the purchase, so the store and the character
// selection are both told, each if present.
void LMF_InAppController::PurchaseFailed(const std::string& productIdentifier) {
    if (LMF_StoreManager* store = LMF_StoreManager::Instance()) store->CurrencyPurchaseFailed(productIdentifier);
    if (LMF_PlayerSelection* selection = world().FindObjectOfType<LMF_PlayerSelection>(true))
        selection->PurchaseFailed(productIdentifier);
    frameworkcalls::ShowAlert(world(), "Purchase Failed",
                              "Unable to purchase item at this time, please try again later.");
}

void LMF_InAppController::OnDidFinishRestoringPurchases(const std::vector<BillingTransaction>& transactions,
                                                        const std::string& error) {
    // A failed restore ends without an alert; an empty list without an error means there was
    // nothing to restore.
    if (!error.empty()) return;
    if (transactions.empty()) {
        frameworkcalls::ShowAlert(world(), "Restored Failed", "You have not purchased any items.");
        return;
    }
    // The result is ignored, so a restored identifier that matches no item is passed over and coin
    // packs are not credited again.
    for (const BillingTransaction& t : transactions)
        if (t.verification == VerificationState::Success) DeliverNonConsumeable(t.productIdentifier);
}

// Credits by product identifier alone; unlike DeliverCoinPack it has no transaction to look up in
// the save or to finish.
void LMF_InAppController::ConsumeableItemPurchasedCallback(const std::string& itemid) {
    if (LMF_StoreManager* store = LMF_StoreManager::Instance()) store->CurrencyItemPurchased(itemid);
    else Warn("coin pack " + itemid + " delivered with no store to credit it");
}

void LMF_InAppController::AdsRemoved() { AdsManager::PermenantRemoveAds(); }

void LMF_InAppController::PlayerUnlocked(int PlayerID) {
    SaveData* save = SaveData::Instance();
    // The range is checked again because this method can be called directly, not only through an
    // action that ActionNamed has checked.
    if (PlayerID < 0 || PlayerID >= kMaxPlayers || !save) {
        Warn("cannot unlock character " + std::to_string(PlayerID));
        return;
    }
    // The padding must come before the indexing below: character 4 needs five entries to exist.
    frameworkcalls::PadPlayersData(PlayerID + 1);
    save->PlayersData[static_cast<std::size_t>(PlayerID)].isUnlocked = true;
    // Saved before the screens refresh, so the unlock is handed to the save system before any
    // display work.
    LMF_SaveSystem::SaveProgress();
    if (LMF_PlayerSelection* selection = world().FindObjectOfType<LMF_PlayerSelection>()) selection->Refresh();
    if (LMF_StoreManager* store = LMF_StoreManager::Instance()) store->UpdateItems();
}

void LMF_InAppController::PurchaseAlertMessage(const std::string& Message) {
    frameworkcalls::ShowAlert(world(), "Item Purchased", Message);
}

// Rebuilds the items from the billing products, leaving out consumables. The items built in Awake
// are discarded together with their authored callbacks.
void LMF_InAppController::GetIdentifiers() {
    NonConsumeableItems.clear();
    for (const BillingProduct& p : m_products)
        if (!p.consumable) NonConsumeableItems.emplace_back(p.identifier);
}
