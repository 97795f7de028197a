/*
 * Names the transaction enums with string literals, which callers must not free.
 */
#include "platform/sdk/native/BillingTransaction.h"

namespace engine::native {

const char* TransactionStateName(TransactionState state) {
    switch (state) {
        case TransactionState::Purchased: return "Purchased";
        case TransactionState::Failed: return "Failed";
        case TransactionState::Restored: return "Restored";
        case TransactionState::Refunded: return "Refunded";
    }
    // Reached only by a value outside the enum; leaving out a default case lets compilers warn
    // about a state without a name.
    return "?";
}

const char* VerificationStateName(VerificationState state) {
    switch (state) {
        case VerificationState::Success: return "Success";
        case VerificationState::Failed: return "Failed";
        case VerificationState::NotChecked: return "NotChecked";
    }
    return "?";
}

}  // namespace engine::native
