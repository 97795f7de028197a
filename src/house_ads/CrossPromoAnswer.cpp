#include "house_ads/CrossPromoAnswer.h"

#include "platform/json/JsonFields.h"

namespace TovaniInteractive::TovaniAds {

namespace {

/// The "Data" array of `text`, or none.
std::optional<engine::Json> DataArray(const std::string& text) {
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
        Record r{};
        if (item.is_object()) fill(item, r);
        out.push_back(std::move(r));
    }
    return out;
}

}  // namespace

std::vector<std::string> CrossPromoAnswer::Lines(const std::string& answer) {
    std::vector<std::string> lines(1);
    for (char c : answer) {
        if (c == '\n')
            lines.emplace_back();
        else
            lines.back() += c;
    }
    return lines;
}

std::string CrossPromoAnswer::RenameIds(std::string line) {
    for (std::size_t at = line.find("Id"); at != std::string::npos; at = line.find("Id", at + 7))
        line.replace(at, 2, "Project");
    return line;
}

std::optional<std::vector<CrossPromoId>> CrossPromoAnswer::Ids(const std::string& line) {
    return Records<CrossPromoId>(line, [](const engine::Json& j, CrossPromoId& r) { engine::Read(j, "Project", r.Project); });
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

std::vector<CrossPromoData> CrossPromoAnswer::Join(const std::vector<CrossPromoId>& ids,
                                                   const std::vector<PromoText>& texts) {
    std::vector<CrossPromoData> out;
    for (const auto& id : ids) {
        CrossPromoData entry(id.Project);
        for (const auto& t : texts)
            if (t.Project == id.Project) entry.PromoMessage.push_back(t.PromoMessage);
        out.push_back(std::move(entry));
    }
    return out;
}

}  // namespace TovaniInteractive::TovaniAds
