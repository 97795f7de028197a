/*
 * Turns the backend's text answers into records and prepares them for the house-ads client. The
 * three list readers share one path: DataArray parses the text and picks out the array, Records
 * makes one record per element, and a lambda for each list says which members go where. The first
 * line of the projects answer has to pass through RenameIds before Ids, because Ids looks for
 * "Project" where the backend writes "Id". No state is kept between calls.
 */
#include "house_ads/CrossPromoAnswer.h"

#include <unordered_map>
#include <unordered_set>

#include "platform/json/JsonFields.h"

namespace TovaniInteractive::TovaniAds {

namespace {

/// The "Data" array of `text`, or none.
std::optional<engine::Json> DataArray(const std::string& text) {
    // With false as the last argument, bad syntax gives a discarded value instead of an exception,
    // hence the test on the next line.
    engine::Json j = engine::Json::parse(text, nullptr, false);
    if (j.is_discarded() || !j.is_object()) return std::nullopt;
    auto it = j.find("Data");
    if (it == j.end() || !it->is_array()) return std::nullopt;
    return *it;
}

void ReadText(const engine::Json& j, const char* key, std::string& out) {
    auto it = j.find(key);
    if (it != j.end() && it->is_string()) out = it->get<std::string>();
}

template <class Record, class Fill>
std::optional<std::vector<Record>> Records(const std::string& text, Fill fill) {
    const auto data = DataArray(text);
    if (!data) return std::nullopt;
    std::vector<Record> out;
    for (const auto& item : *data) {
        // An element that is not an object still yields a record of defaults, so the result is as
        // long as the array and OverBound counts such elements too.
        Record r{};
        if (item.is_object()) fill(item, r);
        out.push_back(std::move(r));
    }
    return out;
}

}  // namespace

std::vector<std::string> CrossPromoAnswer::FirstLines(const std::string& answer, std::size_t count) {
    std::vector<std::string> lines;
    std::size_t from = 0;
    while (lines.size() < count) {
        // For "a\nb\nc" and a count of 2 this takes "a", then "b", and stops. An empty answer
        // still gives one empty line when count is at least 1.
        const std::size_t end = answer.find('\n', from);
        lines.push_back(answer.substr(from, end == std::string::npos ? std::string::npos : end - from));
        if (end == std::string::npos) break;
        from = end + 1;
    }
    return lines;
}

std::string CrossPromoAnswer::RenameIds(const std::string& line) {
    // Built afresh rather than replaced in place: each in-place replacement moves the rest of
    // the line, which made a line of many ids quadratic.
    std::string out;
    out.reserve(line.size());
    std::size_t from = 0;
    for (std::size_t at = line.find("Id"); at != std::string::npos; at = line.find("Id", from)) {
        out.append(line, from, at - from);
        out += "Project";
        from = at + 2;
    }
    out.append(line, from, std::string::npos);
    return out;
}

std::optional<std::vector<CrossPromoId>> CrossPromoAnswer::Ids(const std::string& line) {
    return Records<CrossPromoId>(line,
                                 [](const engine::Json& j, CrossPromoId& r) { engine::Read(j, "Project", r.Project); });
}

std::optional<std::vector<PromoText>> CrossPromoAnswer::Texts(const std::string& line) {
    return Records<PromoText>(line, [](const engine::Json& j, PromoText& r) {
        engine::Read(j, "Project", r.Project);
        ReadText(j, "PromoMessage", r.PromoMessage);
    });
}

std::optional<std::vector<CrossPromoURL>> CrossPromoAnswer::Creatives(const std::string& answer) {
    return Records<CrossPromoURL>(answer, [](const engine::Json& j, CrossPromoURL& r) {
        ReadText(j, "Name", r.Name);
        engine::Read(j, "Project", r.Project);
        engine::Read(j, "AdType", r.AdType);
        ReadText(j, "FileLink", r.FileLink);
        ReadText(j, "DownloadLink", r.DownloadLink);
    });
}

std::size_t CrossPromoAnswer::DropRepeats(std::vector<CrossPromoId>& ids) {
    std::unordered_set<int> seen;
    const std::size_t before = ids.size();
    // insert reports false for a number already seen, which marks the entry for removal: 7, 3, 7
    // becomes 7, 3 and the result is 1.
    std::erase_if(ids, [&](const CrossPromoId& id) { return !seen.insert(id.Project).second; });
    return before - ids.size();
}

std::vector<CrossPromoData> CrossPromoAnswer::Join(const std::vector<CrossPromoId>& ids,
                                                   const std::vector<PromoText>& texts) {
    std::unordered_map<int, std::vector<std::string>> byProject;
    // Grouping first saves a scan of the texts for each id. Texts of a project that is not among
    // the ids are dropped, and an id without texts keeps an empty list.
    for (const auto& t : texts) byProject[t.Project].push_back(t.PromoMessage);
    std::vector<CrossPromoData> out;
    out.reserve(ids.size());
    for (const auto& id : ids) {
        CrossPromoData entry(id.Project);
        if (auto it = byProject.find(id.Project); it != byProject.end()) entry.PromoMessage = it->second;
        out.push_back(std::move(entry));
    }
    return out;
}

std::optional<std::string> CrossPromoAnswer::OverBound(const char* what, std::size_t count, std::size_t max) {
    // The bound itself is allowed: with a max of 200, a count of 200 passes and 201 is refused.
    if (count <= max) return std::nullopt;
    return "Catalogue refused: it lists " + std::to_string(count) + " " + what + ", more than the " +
           std::to_string(max) + " it may hold. Check the server";
}

}  // namespace TovaniInteractive::TovaniAds
