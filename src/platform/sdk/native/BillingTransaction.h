#pragma once

#include <string>

namespace engine::native {

/// What became of a purchase.
enum class TransactionState {
    Purchased,  ///< paid; deliver the product
    Failed,     ///< declined, cancelled or impossible; `error` says why
    Restored,   ///< an earlier purchase of a non-consumable, returned by a restore
    Refunded,   ///< the store took the purchase back
};

/// Whether the store could check the receipt of a transaction.
enum class VerificationState {
    Success,  ///< receipt checked: the transaction may be delivered
    Failed,   ///< receipt did not check out: deliver nothing
    NotChecked,
};

/// One completed purchase, failure or restore as the billing service reports it.
struct BillingTransaction {
    std::string productIdentifier;
    /// Unique per purchase ("sandbox-17"); empty for a failure that never became a purchase.
    std::string transactionIdentifier;
    TransactionState state = TransactionState::Failed;
    VerificationState verification = VerificationState::NotChecked;
    /// Why a failure failed ("Purchase declined", "Purchase cancelled", ...); empty otherwise.
    std::string error;
    /// Wall-clock time of the purchase, seconds since 1970 (UTC).
    double date = 0;
};

const char* TransactionStateName(TransactionState state);
const char* VerificationStateName(VerificationState state);

}  // namespace engine::native
