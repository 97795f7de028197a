#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/json/JsonFields.h"
#include "platform/sdk/native/BillingProduct.h"

namespace engine::native {

/// The billing catalogue of the desktop sandbox: the products the store would list, in order.
///
/// File form (a resource, default "sandbox/products"):
///   { "products": [ { "identifier": "tilechase.removeads", "name": "Remove Ads",
///                     "description": "...", "price": "$1.99", "consumable": false }, ... ] }
/// The position of a product is its index, which callers rely on, so a refused entry (not an
/// object, a missing or malformed identifier, an identifier used before) keeps its place as an
/// unavailable product with an empty identifier: buying it fails, and the products after it keep
/// their indices. Bad optional members are refused with a warning and keep their defaults (name =
/// identifier, empty description and price, not consumable).
class ProductCatalogue {
public:
    static constexpr const char* kResourcePath = "sandbox/products";
    /// Most entries read; the rest are refused with one warning.
    static constexpr std::size_t kMaxProducts = 200;

    ProductCatalogue() = default;
    explicit ProductCatalogue(std::vector<BillingProduct> products) : products_(std::move(products)) {}

    /// The catalogue at `resourcePath`; empty (with a warning) when missing or malformed.
    static ProductCatalogue Load(const std::string& resourcePath = kResourcePath);
    static ProductCatalogue FromJson(const Json& j, const std::string& source);

    const std::vector<BillingProduct>& products() const { return products_; }
    /// The product with `identifier`, or null (also for the empty identifier of a refused entry).
    const BillingProduct* Find(std::string_view identifier) const;
    std::optional<std::size_t> IndexOf(std::string_view identifier) const;

private:
    std::vector<BillingProduct> products_;
};

}  // namespace engine::native
