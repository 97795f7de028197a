/*
 * Turns the backend's answer into a list of placements, or refuses it as a whole. ListFromAnswer
 * parses the text, checks each element's members and converts it through ToPlacement; the first
 * bad element ends the call with a reason and no list. Well-formed elements whose placement name
 * is unknown are counted and passed over instead.
 */
#include "framework/AdPlacementsServer.h"

#include "platform/json/JsonFields.h"

using namespace TovaniInteractive::Shared;

namespace {

/// At most this many characters of a name from the answer go into a log line.
constexpr std::size_t kNameShown = 40;

/// `name` as a quoted JSON string (control characters escaped), cut to kNameShown characters.
std::string Shown(const std::string& name) {
    // The cut is by bytes and may split a multi-byte character; the replace handler then puts in a
    // substitute where dump would otherwise throw.
    const bool cut = name.size() > kNameShown;
    return engine::Json(cut ? name.substr(0, kNameShown) : name)
               .dump(-1, ' ', false, engine::Json::error_handler_t::replace) +
           (cut ? "..." : "");
}

}  // namespace

std::optional<AdPlacements> AdPlacementsServer::ToPlacement() const {
    const auto name = Parse<PlacementNames>(Placement);
    const auto type = Parse<PlacementTypes>(PlacementType);
    if (!name || !type) return std::nullopt;
    return AdPlacements(Use != 0, *name, *type);
}

std::optional<std::vector<AdPlacements>> AdPlacementsServer::ListFromAnswer(const std::string& answer, std::string& why,
                                                                            std::string& setAside) {
    // With exceptions turned off, malformed text gives a discarded value, which the next test
    // catches.
    const engine::Json j = engine::Json::parse(answer, nullptr, false);
    if (j.is_discarded() || !j.is_object()) {
        why = "the answer is not a JSON object";
        return std::nullopt;
    }
    const auto data = j.find("Data");
    if (data == j.end() || !data->is_array()) {
        why = "the answer has no \"Data\" array";
        return std::nullopt;
    }
    std::vector<AdPlacements> list;
    std::size_t noScreen = 0;
    std::string firstNoScreen;
    for (std::size_t i = 0; i < data->size(); ++i) {
        const engine::Json& e = (*data)[i];
        std::string placement, type;
        int use = 0;
        const std::string at = "element " + std::to_string(i);
        if (!e.is_object() || !engine::Read(e, "Placement", placement) || !engine::Read(e, "PlacementType", type) ||
            !engine::Read(e, "Use", use)) {
            why = at + " lacks \"Placement\", \"PlacementType\" or \"Use\", or has one of the wrong type";
            return std::nullopt;
        }
        // Tested before ToPlacement, so that a failure there can only mean the type. An element
        // with both names unknown is therefore set aside and does not refuse the answer.
        if (!Parse<PlacementNames>(placement)) {
            // No screen of this game looks it up, so it changes nothing here: set aside.
            if (noScreen++ == 0) firstNoScreen = Shown(placement);
            continue;
        }
        const auto parsed = AdPlacementsServer(placement, type, use).ToPlacement();
        if (!parsed) {
            why = at + " names an unknown placement type";
            return std::nullopt;
        }
        list.push_back(*parsed);
    }
    if (noScreen > 0)
        setAside = std::to_string(noScreen) + " element(s) name no screen of this game (the first " + firstNoScreen +
                   ")";
    // An empty "Data" array gives an empty list, which is a success and not the same as none.
    return list;
}
