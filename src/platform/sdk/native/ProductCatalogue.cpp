/*
 * Builds the list of products from a JSON resource and looks them up by identifier. Load fetches
 * the JSON, FromJson walks the array in order, and ReadProduct turns each entry into exactly one
 * product, valid or blank, so positions in the list match positions in the array. Find and IndexOf
 * then search that list from the front.
 */
#include "platform/sdk/native/ProductCatalogue.h"

#include "platform/core/Log.h"
#include "platform/resources/Resources.h"
#include "platform/sdk/native/FieldReader.h"

namespace engine::native {
namespace {

bool Taken(const std::vector<BillingProduct>& products, const std::string& identifier) {
    for (const auto& p : products)
        if (p.identifier == identifier) return true;
    return false;
}

BillingProduct ReadProduct(const Json& entry, const FieldReader& read, const std::vector<BillingProduct>& before) {
    BillingProduct p;
    if (!entry.is_object()) {
        read.Warn("is not an object; the product is unavailable");
        return p;
    }
    // p stays blank until the identifier has passed both checks, so every early return hands back
    // a product with an empty identifier.
    std::string identifier;
    read.Text(entry, "identifier", identifier, 100);
    if (!FieldReader::IsIdentifier(identifier)) {
        read.Warn("needs an \"identifier\" of 1 to 100 letters, digits, '.', '_' or '-'; the product is unavailable");
        return p;
    }
    if (Taken(before, identifier)) {
        read.Warn("repeats the identifier \"" + identifier + "\"; the product is unavailable");
        return p;
    }
    p.identifier = identifier;
    // The name starts as the identifier, which remains when the entry gives no usable name.
    p.name = identifier;
    read.Text(entry, "name", p.name, 200);
    read.Text(entry, "description", p.description, 1000, true);
    read.Text(entry, "price", p.priceText, 40);
    read.Flag(entry, "consumable", p.consumable);
    return p;
}

}  // namespace

ProductCatalogue ProductCatalogue::Load(const std::string& resourcePath) {
    const auto json = Resources::LoadJson(resourcePath);
    if (!json) {
        Log::Warning("Billing: no product catalogue at " + resourcePath + "; the store lists nothing");
        return {};
    }
    return FromJson(*json, resourcePath);
}

ProductCatalogue ProductCatalogue::FromJson(const Json& j, const std::string& source) {
    const FieldReader top(source);
    auto it = j.is_object() ? j.find("products") : j.end();
    if (it == j.end() || !it->is_array()) {
        top.Warn("needs a \"products\" array; the store lists nothing");
        return {};
    }
    if (it->size() > kMaxProducts)
        top.Warn("lists " + std::to_string(it->size()) + " products; only the first " + std::to_string(kMaxProducts) +
                 " are read");
    std::vector<BillingProduct> products;
    // The list built so far is passed along for the duplicate check, so of two entries with the
    // same identifier the first one wins.
    for (std::size_t i = 0; i < it->size() && i < kMaxProducts; ++i)
        products.push_back(ReadProduct((*it)[i], FieldReader(source + ": product " + std::to_string(i)), products));
    return ProductCatalogue(std::move(products));
}

const BillingProduct* ProductCatalogue::Find(std::string_view identifier) const {
    // Refused entries hold an empty identifier, so without this test an empty search would match
    // the first of them.
    if (identifier.empty()) return nullptr;
    for (const auto& p : products_)
        if (p.identifier == identifier) return &p;
    return nullptr;
}

std::optional<std::size_t> ProductCatalogue::IndexOf(std::string_view identifier) const {
    const BillingProduct* p = Find(identifier);
    if (!p) return std::nullopt;
    // Find returns a pointer into products_, so the distance from its start is the index: the
    // third product gives 2.
    return static_cast<std::size_t>(p - products_.data());
}

}  // namespace engine::native
