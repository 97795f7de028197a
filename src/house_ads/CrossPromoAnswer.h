#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <vector>

#include "house_ads/CrossPromoRecords.h"

namespace TovaniInteractive::TovaniAds {

/// Reading the house-ads backend's answers. Each list is a JSON object whose member "Data"
/// holds an array of records; a member missing from a record (or of the wrong type) keeps its
/// default. None when the text is not such an object. Nothing here throws, and every step is
/// linear in the answer's size, so an answer under the web client's size cap cannot hold the
/// main thread for long.
struct CrossPromoAnswer {
    /// Most projects a catalogue may list; a longer list is refused whole.
    static constexpr std::size_t kMaxProjects = 200;
    /// Most promotional texts a catalogue may carry (all projects together).
    static constexpr std::size_t kMaxTexts = 2000;
    /// Most creatives a catalogue may list (all projects and kinds together).
    static constexpr std::size_t kMaxCreatives = 1000;

    /// The first `count` lines of the answer (split at '\n', empty lines kept; a '\r' before a
    /// '\n' stays, JSON reads it as space), fewer when the answer has fewer. The rest is not
    /// looked at.
    static std::vector<std::string> FirstLines(const std::string& answer, std::size_t count);
    /// `line` with every "Id" replaced by "Project".
    static std::string RenameIds(const std::string& line);
    static std::optional<std::vector<CrossPromoId>> Ids(const std::string& line);
    static std::optional<std::vector<PromoText>> Texts(const std::string& line);
    static std::optional<std::vector<CrossPromoURL>> Creatives(const std::string& answer);
    /// Removes every listing of a project after its first, keeping the order; returns how many
    /// were removed.
    static std::size_t DropRepeats(std::vector<CrossPromoId>& ids);
    /// One entry per id, in order, each with the texts of its project in answer order.
    static std::vector<CrossPromoData> Join(const std::vector<CrossPromoId>& ids, const std::vector<PromoText>& texts);
    /// The one line refusing a list of `count` `what` (e.g. "projects") over `max`, or none
    /// when it is within the bound.
    static std::optional<std::string> OverBound(const char* what, std::size_t count, std::size_t max);
};

}  // namespace TovaniInteractive::TovaniAds
