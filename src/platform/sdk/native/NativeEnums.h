#pragma once

#include <optional>
#include <string_view>

namespace engine::native {

/// The answers a store's test instrument offers for a purchase.
enum class PurchaseOutcome {
    Approve,       ///< purchased and verified
    Decline,       ///< the payment is declined: a failure
    Cancel,        ///< the player cancels the payment sheet: a failure
    SlowApproval,  ///< approved after a delay (SandboxConfig::slowApprovalSeconds), even across a restart
    Unverified,    ///< purchased, but the receipt does not verify
};

/// How a share sheet ended.
enum class ShareResult { Completed, Closed, Failed };

/// Which queue of answers a native dialog takes its answer from.
enum class DialogKind { Alert, Purchase, Review };

/// How often a local notification repeats after its first firing.
enum class RepeatInterval { None, Minute, Hour, Day, Week, Month, Year };

/// Script and configuration words: "approve", "decline", "cancel", "slow", "unverified".
std::string_view OutcomeWord(PurchaseOutcome outcome);
std::optional<PurchaseOutcome> ParseOutcome(std::string_view word);
/// The button of the purchase dialog that gives the outcome ("Approve", "Approve slowly", ...).
std::string_view OutcomeButton(PurchaseOutcome outcome);
std::optional<PurchaseOutcome> OutcomeFromButton(std::string_view label);

/// "completed", "closed", "failed".
std::string_view ShareResultWord(ShareResult result);
std::optional<ShareResult> ParseShareResult(std::string_view word);

/// "none", "minute", "hour", "day", "week", "month", "year".
std::string_view RepeatWord(RepeatInterval interval);
std::optional<RepeatInterval> ParseRepeat(std::string_view word);

/// Case-insensitive comparison of ASCII letters; other bytes compare exactly.
bool EqualsIgnoreCase(std::string_view a, std::string_view b);

}  // namespace engine::native
