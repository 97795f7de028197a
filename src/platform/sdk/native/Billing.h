#pragma once

#include <string>
#include <vector>

#include "platform/sdk/SdkEvent.h"
#include "platform/sdk/native/BillingProduct.h"
#include "platform/sdk/native/BillingTransaction.h"

namespace engine::native {

/// The billing service of the native services: the product list, purchases and restores.
/// Results arrive later through the events, raised on the main thread during a frame; a
/// listener is owned by its caller and removed with its id.
class Billing {
public:
    virtual ~Billing() = default;

    /// The billing configuration's product list, in its order (products are addressed by index).
    virtual const std::vector<BillingProduct>& Products() const = 0;
    /// Asks for the store details of the products with these identifiers (all, when empty);
    /// answered by DidFinishRequestForBillingProducts.
    virtual void RequestProducts(const std::vector<std::string>& identifiers) = 0;
    /// Starts buying the product; answered by DidFinishProductPurchase.
    virtual void BuyProduct(const std::string& identifier) = 0;
    /// Whether a non-consumable product is owned.
    virtual bool IsProductPurchased(const std::string& identifier) const = 0;
    /// Asks for the owned non-consumables again; answered by DidFinishRestoringPurchases.
    virtual void RestorePurchases() = 0;
    /// The game has delivered the purchase with this transaction identifier for good (a coin
    /// pack's coins are in a save on disk). Until then a consumable purchase stays open in the
    /// store's record: it is delivered again at the next launch, and the product cannot be
    /// bought again meanwhile, as the stores do with unconsumed purchases. An identifier the
    /// store does not hold open is ignored.
    virtual void FinishTransaction(const std::string& transactionIdentifier) = 0;

    /// (products found, error text or empty).
    sdk::SdkEvent<const std::vector<BillingProduct>&, const std::string&> DidFinishRequestForBillingProducts;
    sdk::SdkEvent<const BillingTransaction&> DidFinishProductPurchase;
    /// (restored transactions, error text or empty).
    sdk::SdkEvent<const std::vector<BillingTransaction>&, const std::string&> DidFinishRestoringPurchases;
};

}  // namespace engine::native
