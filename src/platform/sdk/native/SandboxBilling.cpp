/*
 * Plays the store for purchases, restores and refunds, with the ledger as its lasting record.
 * BuyProduct opens a dialog whose answer reaches Resolve, which changes the ledger, queues a
 * transaction and saves. Events wait in two queues until Pump, called once per frame, delivers
 * them. Slow approvals and consumables stay in the ledger's pending list; CompleteDue queues those
 * that are due and not yet in raised_, and FinishTransaction removes a consumable. As raised_
 * lives only in memory, an unfinished consumable is delivered again in the next run.
 */
#include "platform/sdk/native/SandboxBilling.h"

#include <algorithm>

#include "platform/core/Log.h"
#include "platform/sdk/native/AnswerScript.h"
#include "platform/sdk/native/DialogHost.h"
#include "platform/sdk/native/SandboxConfig.h"

namespace engine::native {
namespace {

constexpr const char* kRestoreError = "Restore failed: the sandbox store could not be reached";

std::string PurchaseMessage(const BillingProduct& p) {
    std::string message = p.name;
    if (!p.description.empty()) message += "\n" + p.description;
    if (!p.priceText.empty()) message += "\nPrice: " + p.priceText;
    message += p.consumable ? "\n(consumable)" : "\n(bought once, kept for good)";
    return message;
}

std::vector<std::string> OutcomeButtons() {
    std::vector<std::string> labels;
    for (auto o : {PurchaseOutcome::Approve, PurchaseOutcome::Decline, PurchaseOutcome::Cancel,
                   PurchaseOutcome::SlowApproval, PurchaseOutcome::Unverified})
        labels.emplace_back(OutcomeButton(o));
    return labels;
}

}  // namespace

// ledger_ is loaded from the member ledgerFile_, as the parameter has been moved from by then;
// this needs ledgerFile_ declared before ledger_. The config, dialog host and answer script are
// held by reference and must outlive this object.
SandboxBilling::SandboxBilling(ProductCatalogue catalogue, const SandboxConfig& config,
                               std::filesystem::path ledgerFile, Clock clock, DialogHost& dialogs,
                               AnswerScript& answers)
    : catalogue_(std::move(catalogue)),
      config_(config),
      ledgerFile_(std::move(ledgerFile)),
      clock_(std::move(clock)),
      dialogs_(dialogs),
      answers_(answers),
      ledger_(BillingLedger::Load(ledgerFile_)) {
    DropUnknownPending();
    if (!ledger_.pending.empty())
        Log::Info("Billing: " + std::to_string(ledger_.pending.size()) +
                  " purchase(s) awaiting approval from an earlier run");
}

void SandboxBilling::RequestProducts(const std::vector<std::string>& identifiers) {
    std::vector<BillingProduct> found;
    std::string unknown;
    // An empty request means the whole catalogue, leaving out refused entries, which have an empty
    // identifier.
    if (identifiers.empty()) {
        for (const auto& p : catalogue_.products())
            if (!p.identifier.empty()) found.push_back(p);
    }
    // Known products are delivered even when others are unknown: asking for a known A and unknown
    // B and C gives one product and the error "Unknown products: B, C".
    for (const auto& id : identifiers) {
        if (const BillingProduct* p = catalogue_.Find(id)) found.push_back(*p);
        else unknown += (unknown.empty() ? "" : ", ") + id;
    }
    std::string error = unknown.empty() ? std::string{} : "Unknown products: " + unknown;
    if (found.empty() && error.empty()) error = "The store lists no products";
    results_.push_back([this, found = std::move(found), error = std::move(error)] {
        DidFinishRequestForBillingProducts.Invoke(found, error);
    });
}

bool SandboxBilling::IsProductPurchased(const std::string& identifier) const { return ledger_.Owns(identifier); }

void SandboxBilling::BuyProduct(const std::string& identifier) {
    const BillingProduct* product = catalogue_.Find(identifier);
    if (!product) return Fail(identifier, "Unknown product \"" + identifier + "\"");
    // A purchase counts as open while its dialog is up or its entry is in the pending list, so a
    // consumable cannot be bought again until it is finished.
    const bool pending = std::any_of(ledger_.pending.begin(), ledger_.pending.end(),
                                     [&](const PendingPurchase& p) { return p.product == identifier; });
    if (asking_.count(identifier) || pending) return Fail(identifier, "A purchase of this product is still open");
    if (!product->consumable && ledger_.Owns(identifier)) {
        Log::Info("Billing: " + identifier + " is owned already; delivered again");
        // A redelivery is a new transaction with its own identifier, so the ledger is saved
        // although ownership has not changed.
        purchases_.push_back(Transaction(identifier, TransactionState::Purchased, VerificationState::Success));
        Save();
        return;
    }
    // Marked before Show, so the completion finds the entry to erase even if the dialog is
    // answered at once.
    asking_.insert(identifier);
    DialogRequest dialog;
    dialog.kind = DialogKind::Purchase;
    dialog.title = "Sandbox store: confirm purchase";
    dialog.message = PurchaseMessage(*product);
    dialog.buttons = OutcomeButtons();
    dialog.defaultAnswer = std::string(OutcomeButton(config_.purchaseOutcome));
    // The completion may run after this function has returned, so it holds its own copy of the
    // product.
    const BillingProduct chosen = *product;
    dialog.completion = [this, chosen](const std::string& button) {
        asking_.erase(chosen.identifier);
        // A label that matches no outcome counts as Cancel.
        Resolve(chosen, OutcomeFromButton(button).value_or(PurchaseOutcome::Cancel));
    };
    dialogs_.Show(std::move(dialog));
}

// Every outcome that touches the ledger leaves the switch for the Save at the end; Decline and
// Cancel return early because they only queue a failure.
void SandboxBilling::Resolve(const BillingProduct& product, PurchaseOutcome outcome) {
    const std::string& id = product.identifier;
    switch (outcome) {
        case PurchaseOutcome::Approve: {
            BillingTransaction t = Transaction(id, TransactionState::Purchased, VerificationState::Success);
            if (!product.consumable) ledger_.AddOwned(id);
            else ledger_.pending.push_back({id, t.transactionIdentifier, t.date});  // open until finished
            // Marks the purchase as delivered in this run; otherwise CompleteDue would find the
            // consumable due at once and queue it a second time.
            raised_.insert(t.transactionIdentifier);
            purchases_.push_back(std::move(t));
            break;
        }
        case PurchaseOutcome::Decline: return Fail(id, "Purchase declined");
        case PurchaseOutcome::Cancel: return Fail(id, "Purchase cancelled");
        case PurchaseOutcome::SlowApproval:
            // The due time is absolute: approved slowly at 1000 with a delay of 30, the purchase
            // is queued by the first Pump whose clock reads 1030 or later.
            ledger_.pending.push_back({id, ledger_.NewTransactionId(), clock_() + config_.slowApprovalSeconds});
            Log::Info("Billing: " + id + " awaits approval for " + std::to_string(config_.slowApprovalSeconds) + " s");
            break;
        case PurchaseOutcome::Unverified:
            purchases_.push_back(Transaction(id, TransactionState::Purchased, VerificationState::Failed));
            break;
    }
    Save();
}

void SandboxBilling::RestorePurchases() {
    const bool fails = answers_.TakeRestoreFails().value_or(config_.restoreFails);
    std::vector<BillingTransaction> restored;
    if (!fails) {
        for (const auto& id : ledger_.owned)
            restored.push_back(Transaction(id, TransactionState::Restored, VerificationState::Success));
        Save();
    }
    Log::Info(fails ? std::string("Billing: restore failed")
                    : "Billing: restored " + std::to_string(restored.size()) + " purchase(s)");
    results_.push_back([this, restored = std::move(restored), fails] {
        DidFinishRestoringPurchases.Invoke(restored, fails ? kRestoreError : "");
    });
}

bool SandboxBilling::Refund(const std::string& identifier) {
    if (!ledger_.Owns(identifier)) {
        Log::Warning("Billing: cannot refund " + identifier + ": it is not owned");
        return false;
    }
    std::erase(ledger_.owned, identifier);
    purchases_.push_back(Transaction(identifier, TransactionState::Refunded, VerificationState::Success));
    Save();
    return true;
}

void SandboxBilling::Pump() {
    while (auto refund = answers_.TakeRefund()) Refund(*refund);
    CompleteDue();
    // Results raised now may start new requests; those wait for the next frame.
    std::deque<std::function<void()>> now;
    // Swapping leaves results_ empty, so a listener can append to it without disturbing the loop
    // over now.
    now.swap(results_);
    for (auto& raise : now) raise();
    // Unlike the results, transactions queued by a listener during this loop go out in the same
    // Pump. The listener count is checked again each time, so if the last listener leaves, the
    // rest stay queued.
    while (!purchases_.empty() && DidFinishProductPurchase.listenerCount() > 0) {
        const BillingTransaction t = std::move(purchases_.front());
        purchases_.pop_front();
        Log::Info(std::string("Billing: ") + t.productIdentifier + " " + TransactionStateName(t.state) +
                  (t.error.empty() ? "" : " (" + t.error + ")"));
        DidFinishProductPurchase.Invoke(t);
    }
}

void SandboxBilling::CompleteDue() {
    const double now = clock_();
    bool changed = false;
    for (auto it = ledger_.pending.begin(); it != ledger_.pending.end();) {
        if (it->completesAt > now || raised_.count(it->transaction)) {
            ++it;
            continue;
        }
        const BillingProduct* product = catalogue_.Find(it->product);
        BillingTransaction t = Transaction(it->product, TransactionState::Purchased, VerificationState::Success);
        // The identifier stored at purchase replaces the fresh one, so FinishTransaction can match
        // it, in a later run as well.
        t.transactionIdentifier = it->transaction;
        purchases_.push_back(std::move(t));
        raised_.insert(it->transaction);
        if (product && product->consumable) {
            ++it;  // open until the game finishes it
            continue;
        }
        ledger_.AddOwned(it->product);
        it = ledger_.pending.erase(it);
        changed = true;
    }
    if (changed) Save();
}

void SandboxBilling::FinishTransaction(const std::string& transactionIdentifier) {
    const auto open = std::find_if(ledger_.pending.begin(), ledger_.pending.end(), [&](const PendingPurchase& p) {
        // Requiring raised_ keeps a slow approval that is not yet due from being finished before
        // it was queued for delivery.
        return p.transaction == transactionIdentifier && raised_.count(p.transaction);
    });
    if (open == ledger_.pending.end()) return;
    Log::Info("Billing: " + open->product + " " + transactionIdentifier + " finished");
    ledger_.pending.erase(open);
    Save();
}

void SandboxBilling::DropUnknownPending() {
    const std::size_t before = ledger_.pending.size();
    // Afterwards each pending entry names a product in the catalogue, which CompleteDue needs to
    // tell consumables from the rest.
    std::erase_if(ledger_.pending, [&](const PendingPurchase& p) { return !catalogue_.Find(p.product); });
    if (const std::size_t dropped = before - ledger_.pending.size()) {
        Log::Warning("Billing: " + std::to_string(dropped) +
                     " open purchase(s) of products the store does not sell dropped from " + ledgerFile_.string());
        Save();
    }
}

// A failure takes no transaction identifier and leaves the ledger alone, so there is nothing to
// save.
void SandboxBilling::Fail(const std::string& identifier, const std::string& error) {
    BillingTransaction t;
    t.productIdentifier = identifier;
    t.state = TransactionState::Failed;
    t.verification = VerificationState::NotChecked;
    t.error = error;
    t.date = clock_();
    purchases_.push_back(std::move(t));
}

BillingTransaction SandboxBilling::Transaction(const std::string& product, TransactionState state,
                                               VerificationState verification) {
    BillingTransaction t;
    t.productIdentifier = product;
    t.transactionIdentifier = ledger_.NewTransactionId();
    t.state = state;
    t.verification = verification;
    t.date = clock_();
    return t;
}

void SandboxBilling::Save() {
    if (!ledger_.Save(ledgerFile_))
        Log::Warning("Billing: the store's record could not be written to " + ledgerFile_.string());
}

}  // namespace engine::native
