#pragma once

#include <optional>
#include <string>
#include <vector>

#include "house_ads/CrossPromoRecords.h"

namespace TovaniInteractive::TovaniAds {

/// Reading the house-ads backend's answers. Each list is a JSON object whose member "Data"
/// holds an array of records; a member missing from a record (or of the wrong type) keeps its
/// default. None when the text is not such an object. Nothing here throws.
struct CrossPromoAnswer {
    /// The answer split at every '\n', empty lines kept (a '\r' before it stays, JSON reads it as space).
    static std::vector<std::string> Lines(const std::string& answer);
    /// `line` with every "Id" replaced by "Project".
    static std::string RenameIds(std::string line);
    static std::optional<std::vector<CrossPromoId>> Ids(const std::string& line);
    static std::optional<std::vector<PromoText>> Texts(const std::string& line);
    static std::optional<std::vector<CrossPromoURL>> Creatives(const std::string& answer);
    /// One entry per id, in order, each with the texts of its project in answer order.
    static std::vector<CrossPromoData> Join(const std::vector<CrossPromoId>& ids, const std::vector<PromoText>& texts);
};

}  // namespace TovaniInteractive::TovaniAds
