/*
 * Translates between enum values and their words through small constant tables, one for each
 * vocabulary. The public functions are thin pairs over two shared searches, one from word to value
 * and one from value to word, so both directions read the same table and agree. Words are matched
 * without regard to case and written as the table spells them.
 */
#include "platform/sdk/native/NativeEnums.h"

#include <algorithm>
#include <array>
#include <cctype>
#include <utility>

namespace engine::native {
namespace {

// A word must match a whole entry; an unknown or empty one gives nullopt, which the caller has to
// handle.
template <class E, std::size_t N>
std::optional<E> Lookup(const std::array<std::pair<E, std::string_view>, N>& table, std::string_view word) {
    for (const auto& [value, name] : table)
        if (EqualsIgnoreCase(name, word)) return value;
    return std::nullopt;
}

// A value without a row gives an empty view, so a new enumerator needs a row in each table of its
// type. The views point at string literals and stay valid for the whole run.
template <class E, std::size_t N>
std::string_view NameOf(const std::array<std::pair<E, std::string_view>, N>& table, E value) {
    for (const auto& [v, name] : table)
        if (v == value) return name;
    return {};
}

constexpr std::array<std::pair<PurchaseOutcome, std::string_view>, 5> kOutcomeWords{{
    {PurchaseOutcome::Approve, "approve"},
    {PurchaseOutcome::Decline, "decline"},
    {PurchaseOutcome::Cancel, "cancel"},
    {PurchaseOutcome::SlowApproval, "slow"},
    {PurchaseOutcome::Unverified, "unverified"},
}};

// Labels are kept apart from the script words because they can differ: SlowApproval is "slow" in a
// script but "Approve slowly" on its button.
constexpr std::array<std::pair<PurchaseOutcome, std::string_view>, 5> kOutcomeButtons{{
    {PurchaseOutcome::Approve, "Approve"},
    {PurchaseOutcome::Decline, "Decline"},
    {PurchaseOutcome::Cancel, "Cancel"},
    {PurchaseOutcome::SlowApproval, "Approve slowly"},
    {PurchaseOutcome::Unverified, "Unverified"},
}};

constexpr std::array<std::pair<ShareResult, std::string_view>, 3> kShareWords{{
    {ShareResult::Completed, "completed"},
    {ShareResult::Closed, "closed"},
    {ShareResult::Failed, "failed"},
}};

// LocalNotification writes these words into JSON and reads them back, so renaming one makes
// notifications stored with the old word unreadable.
constexpr std::array<std::pair<RepeatInterval, std::string_view>, 7> kRepeatWords{{
    {RepeatInterval::None, "none"},
    {RepeatInterval::Minute, "minute"},
    {RepeatInterval::Hour, "hour"},
    {RepeatInterval::Day, "day"},
    {RepeatInterval::Week, "week"},
    {RepeatInterval::Month, "month"},
    {RepeatInterval::Year, "year"},
}};

}  // namespace

bool EqualsIgnoreCase(std::string_view a, std::string_view b) {
    // Sizes are compared first because std::equal takes its length from `a` alone and would read
    // past a shorter `b`. The casts matter too: std::tolower is undefined for negative values
    // other than EOF, which a plain char may hold.
    return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(), [](char x, char y) {
               return std::tolower(static_cast<unsigned char>(x)) == std::tolower(static_cast<unsigned char>(y));
           });
}

std::string_view OutcomeWord(PurchaseOutcome outcome) { return NameOf(kOutcomeWords, outcome); }
std::optional<PurchaseOutcome> ParseOutcome(std::string_view word) { return Lookup(kOutcomeWords, word); }
std::string_view OutcomeButton(PurchaseOutcome outcome) { return NameOf(kOutcomeButtons, outcome); }
std::optional<PurchaseOutcome> OutcomeFromButton(std::string_view label) { return Lookup(kOutcomeButtons, label); }

std::string_view ShareResultWord(ShareResult result) { return NameOf(kShareWords, result); }
std::optional<ShareResult> ParseShareResult(std::string_view word) { return Lookup(kShareWords, word); }

std::string_view RepeatWord(RepeatInterval interval) { return NameOf(kRepeatWords, interval); }
std::optional<RepeatInterval> ParseRepeat(std::string_view word) { return Lookup(kRepeatWords, word); }

}  // namespace engine::native
