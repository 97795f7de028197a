#pragma once

#include <deque>
#include <filesystem>
#include <functional>
#include <set>
#include <string>
#include <vector>

#include "platform/sdk/native/Billing.h"
#include "platform/sdk/native/BillingLedger.h"
#include "platform/sdk/native/NativeEnums.h"
#include "platform/sdk/native/ProductCatalogue.h"

namespace engine::native {

class AnswerScript;
class DialogHost;
struct SandboxConfig;

/// The desktop sandbox of the billing service, in the manner of the stores' test instruments.
///
/// Buying asks for the outcome in a purchase dialog (DialogHost: drawn in the window, taken
/// from the script or the configuration headless) with the buttons "Approve", "Decline",
/// "Cancel", "Approve slowly" and "Unverified":
/// - Approve: Purchased, verified; a non-consumable becomes owned, a consumable stays open in the
///   record until FinishTransaction (both written before the event).
/// - Decline / Cancel: Failed, with the error "Purchase declined" / "Purchase cancelled".
/// - Approve slowly: nothing yet; the purchase is written as pending and completes as Approve
///   SandboxConfig::slowApprovalSeconds later. If the game quits first, the next run delivers
///   it once someone listens (as stores redeliver unfinished transactions at launch). A
///   consumable stays open after that until FinishTransaction, so a crash before the game has
///   saved its coins delivers it again at the next launch, once per run.
/// - Unverified: Purchased, but the receipt fails verification; nothing becomes owned.
/// Buying an unknown product, or one whose purchase is still open, fails at once without a
/// dialog; buying an owned non-consumable delivers it again, verified, without a dialog.
/// Restore returns a Restored, verified transaction per owned product in the order they were
/// bought, or an error when the script or configuration says it fails. Refund (or a scripted
/// "refund ID") takes an owned product back and reports it as Refunded, verified.
///
/// Purchase results wait until DidFinishProductPurchase has a listener; the other results are
/// raised in the next Pump. Main thread only.
class SandboxBilling : public Billing {
public:
    using Clock = std::function<double()>;

    SandboxBilling(ProductCatalogue catalogue, const SandboxConfig& config, std::filesystem::path ledgerFile,
                   Clock clock, DialogHost& dialogs, AnswerScript& answers);

    const std::vector<BillingProduct>& Products() const override { return catalogue_.products(); }
    void RequestProducts(const std::vector<std::string>& identifiers) override;
    void BuyProduct(const std::string& identifier) override;
    bool IsProductPurchased(const std::string& identifier) const override;
    void RestorePurchases() override;
    void FinishTransaction(const std::string& transactionIdentifier) override;

    /// Once a frame: scripted refunds, slow approvals that came due, then the results waiting
    /// for delivery.
    void Pump();
    /// The store takes back the owned product `identifier`; false (logged) when it is not owned.
    bool Refund(const std::string& identifier);

    const BillingLedger& ledger() const { return ledger_; }
    const ProductCatalogue& catalogue() const { return catalogue_; }
    /// Purchase results held until DidFinishProductPurchase has a listener.
    std::size_t undelivered() const { return purchases_.size(); }

private:
    void Resolve(const BillingProduct& product, PurchaseOutcome outcome);
    void CompleteDue();
    void Fail(const std::string& identifier, const std::string& error);
    BillingTransaction Transaction(const std::string& product, TransactionState state, VerificationState verification);
    void Save();
    /// Drops open purchases the catalogue cannot have made (an unknown product), once, at load.
    void DropUnknownPending();

    ProductCatalogue catalogue_;
    const SandboxConfig& config_;
    std::filesystem::path ledgerFile_;
    Clock clock_;
    DialogHost& dialogs_;
    AnswerScript& answers_;
    BillingLedger ledger_;
    std::set<std::string> asking_;  ///< products whose purchase dialog is open
    std::set<std::string> raised_;  ///< open purchases already delivered in this run
    std::deque<BillingTransaction> purchases_;
    std::deque<std::function<void()>> results_;
};

}  // namespace engine::native
