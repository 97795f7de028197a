/*
 * Turns the store's owned products and open purchases into JSON and back, and reads and writes
 * them as a file. Load sets a file that is not JSON aside and otherwise hands the parsed value to
 * FromJson, which starts from a default ledger and fills in what passes its checks. Save writes
 * the whole ledger through ToJson. Changes stay in memory until a caller calls Save.
 */
#include "platform/sdk/native/BillingLedger.h"

#include <algorithm>
#include <cmath>
#include <set>

#include "platform/core/Log.h"
#include "platform/files/Files.h"
#include "platform/sdk/native/FieldReader.h"

namespace engine::native {
namespace {

void ReadOwned(const Json& j, BillingLedger& ledger, const FieldReader& read) {
    auto it = j.find("owned");
    if (it == j.end()) return;
    if (!it->is_array()) {
        read.Warn("\"owned\" is not an array; nothing owned");
        return;
    }
    // The bound counts positions in the array, so skipped entries use it up too.
    for (std::size_t i = 0; i < it->size() && i < BillingLedger::kMaxEntries; ++i) {
        const Json& e = (*it)[i];
        // The type is tested first because get_ref throws on a value that is not a string.
        if (!e.is_string() || !FieldReader::IsIdentifier(e.get_ref<const std::string&>())) {
            read.Warn("owned entry " + std::to_string(i) + " is not a product identifier; skipped");
            continue;
        }
        // AddOwned ignores a product already listed, which keeps the list free of repeats even
        // when the file has some.
        ledger.AddOwned(e.get<std::string>());
    }
}

void ReadPending(const Json& j, BillingLedger& ledger, const FieldReader& read) {
    auto it = j.find("pending");
    if (it == j.end()) return;
    if (!it->is_array()) {
        read.Warn("\"pending\" is not an array; no purchase pending");
        return;
    }
    std::set<std::string> products, transactions;
    std::size_t repeats = 0;
    for (std::size_t i = 0; i < it->size() && i < BillingLedger::kMaxEntries; ++i) {
        const Json& e = (*it)[i];
        const FieldReader entry(read.source() + ": pending entry " + std::to_string(i));
        PendingPurchase p;
        // Number accepts nothing below 0, so a missing or refused "completesAt" leaves -1 and the
        // check below skips the entry. An entry that is no object fails there as well, with both
        // names still empty.
        double when = -1;
        if (e.is_object()) {
            entry.Text(e, "product", p.product, 100);
            entry.Text(e, "transaction", p.transaction, 100);
            entry.Number(e, "completesAt", when, 0, 1e12);
        }
        if (!FieldReader::IsIdentifier(p.product) || !FieldReader::IsIdentifier(p.transaction) || when < 0) {
            entry.Warn("needs \"product\", \"transaction\" and \"completesAt\"; skipped");
            continue;
        }
        // A store holds one open purchase per product and never reuses a transaction: any
        // other entry is a copy, and delivering it would pay the same purchase again.
        if (products.count(p.product) || transactions.count(p.transaction)) {
            ++repeats;
            continue;
        }
        // Remembered only once accepted, so a malformed entry does not block a later good one for
        // the same product.
        products.insert(p.product);
        transactions.insert(p.transaction);
        p.completesAt = when;
        ledger.pending.push_back(std::move(p));
    }
    if (repeats)
        read.Warn(std::to_string(repeats) +
                  " pending entries repeat a transaction or a product already open; skipped, each purchase is "
                  "delivered once");
}

}  // namespace

bool BillingLedger::Owns(const std::string& product) const {
    return std::find(owned.begin(), owned.end(), product) != owned.end();
}

bool BillingLedger::AddOwned(const std::string& product) {
    if (Owns(product)) return false;
    owned.push_back(product);
    return true;
}

// With nextTransaction at 12 this returns "sandbox-12" and leaves 13. The ledger must be saved
// afterwards, or the next run hands out the same identifier again.
std::string BillingLedger::NewTransactionId() { return "sandbox-" + std::to_string(nextTransaction++); }

Json BillingLedger::ToJson() const {
    Json p = Json::array();
    for (const auto& e : pending)
        p.push_back({{"product", e.product}, {"transaction", e.transaction}, {"completesAt", e.completesAt}});
    return Json{{"version", 1}, {"nextTransaction", nextTransaction}, {"owned", owned}, {"pending", p}};
}

BillingLedger BillingLedger::FromJson(const Json& j, const std::string& source) {
    BillingLedger ledger;
    const FieldReader read(source);
    if (!j.is_object()) {
        read.Warn("is not a JSON object; nothing owned");
        return ledger;
    }
    // A missing or refused counter keeps the default 1, and the lists below are still read.
    read.Whole(j, "nextTransaction", ledger.nextTransaction, 1, 1LL << 53);
    ReadOwned(j, ledger, read);
    ReadPending(j, ledger, read);
    return ledger;
}

BillingLedger BillingLedger::Load(const std::filesystem::path& file) {
    const auto text = Files::ReadAll(file);
    if (!text) return {};
    // The false turns parse exceptions off; bad text comes back as a discarded value instead.
    Json j = Json::parse(*text, nullptr, false);
    if (j.is_discarded()) {
        // Moved away so that the next Save to this path does not overwrite the unreadable content.
        const auto aside = Files::RenameAside(file, "corrupt");
        Log::Warning("Billing: " + file.string() + " is not JSON; moved to " +
                     (aside ? aside->string() : std::string("nowhere (rename failed)")) + "; nothing owned");
        return {};
    }
    return FromJson(j, file.string());
}

bool BillingLedger::Save(const std::filesystem::path& file) const {
    // The replace handler swaps invalid UTF-8 for a substitute character; the default one would
    // throw in the middle of saving.
    return Files::WriteAtomic(file, ToJson().dump(2, ' ', false, Json::error_handler_t::replace) + "\n");
}

}  // namespace engine::native
