#pragma once

#include <cstddef>
#include <filesystem>
#include <string>
#include <vector>

#include "platform/json/JsonFields.h"

namespace engine::native {

/// An open purchase: one approved slowly, which completes at `completesAt` (in this run or a
/// later one), or a consumable approved and delivered but not yet finished by the game.
struct PendingPurchase {
    std::string product;
    std::string transaction;
    /// Wall-clock seconds since 1970 when the store approves it.
    double completesAt = 0;
};

/// What the sandbox store remembers across runs, kept in the data folder as
/// "sandbox-billing.json":
///   { "version": 1, "nextTransaction": 12, "owned": ["tilechase.removeads"],
///     "pending": [{"product": "...", "transaction": "sandbox-11", "completesAt": 1767000000}] }
/// Written atomically on every change. On load a file that is not JSON is moved aside
/// ("<name>.corrupt-<time>", kept for a look) and the store starts with nothing owned; malformed
/// entries are skipped with a warning and the rest is kept; so are pending entries that repeat a
/// transaction or a product already open (one warning for all of them).
struct BillingLedger {
    static constexpr const char* kFileName = "sandbox-billing.json";
    static constexpr std::size_t kMaxEntries = 1000;

    /// Owned non-consumables in the order they were bought; no repeats.
    std::vector<std::string> owned;
    std::vector<PendingPurchase> pending;
    long long nextTransaction = 1;

    bool Owns(const std::string& product) const;
    /// Adds `product` to `owned` unless it is there; returns whether it was added.
    bool AddOwned(const std::string& product);
    /// "sandbox-<n>", counting up across runs.
    std::string NewTransactionId();

    Json ToJson() const;
    static BillingLedger FromJson(const Json& j, const std::string& source);
    static BillingLedger Load(const std::filesystem::path& file);
    bool Save(const std::filesystem::path& file) const;
};

}  // namespace engine::native
