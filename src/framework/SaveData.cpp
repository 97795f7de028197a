#include "framework/SaveData.h"

#include <algorithm>
#include <charconv>
#include <cmath>

namespace {

/// A float as the JSON number with the fewest digits that reads back as the same float
/// (0.7f is written 0.7, not 0.699999988079071). Locale-free: to_chars / from_chars.
double ShortestDecimal(float value) {
    char buffer[32];
    const auto written = std::to_chars(buffer, buffer + sizeof buffer, value);
    double out = value;
    std::from_chars(buffer, written.ptr, out);
    return out;
}

/// A gain 0..1: present, a finite number, clamped into the range.
bool ReadVolume(const engine::OrderedJson& j, const char* key, float& out) {
    auto it = j.find(key);
    if (it == j.end() || !it->is_number()) return false;
    const double value = it->get<double>();
    if (!std::isfinite(value)) return false;
    out = static_cast<float>(std::clamp(value, 0.0, 1.0));
    return true;
}

void ReadPlayers(const engine::OrderedJson& j, std::vector<PlayerData>& out) {
    auto it = j.find("PlayersData");
    if (it == j.end() || !it->is_array()) return;
    std::vector<PlayerData> players;
    players.reserve(it->size());
    for (const auto& entry : *it) {
        PlayerData player;
        player.ReadFrom(entry);
        players.push_back(player);
    }
    out = std::move(players);
}

/// The transaction list: an array of at most kMaxDeliveredPurchases texts of at most 100
/// characters. Anything else is not read (the digest then tells a hand-edited file).
void ReadPurchases(const engine::OrderedJson& j, std::vector<std::string>& out) {
    auto it = j.find("DeliveredPurchases");
    if (it == j.end() || !it->is_array() || it->size() > SaveData::kMaxDeliveredPurchases) return;
    std::vector<std::string> ids;
    for (const auto& entry : *it) {
        if (!entry.is_string() || entry.get_ref<const std::string&>().size() > 100) return;
        ids.push_back(entry.get<std::string>());
    }
    out = std::move(ids);
}

}  // namespace

SaveData::SaveData(bool removeAds, int level, int coins, std::vector<PlayerData> players, int tovaniAdsCounter,
                   int tovaniAdsConditionalCounter, int sublevel, [[maybe_unused]] int currentRunner,
                   int currentNeighbor, int highScore) {
    HighScore = highScore;
    Sublevel = sublevel;
    Coins = coins;
    Level = level;
    PlayersData = std::move(players);
    RemoveAds = removeAds;
    TovaniAdsCounter = tovaniAdsCounter;
    TovaniAdsConditionalCounter = tovaniAdsConditionalCounter;
    // Both indices take the neighbor's: the digest ignores which runner is chosen.
    CurrentRunner = currentNeighbor;
    CurrentNeighbor = currentNeighbor;
}

SaveData SaveData::SaveObjectCreator() const {
    SaveData copy(RemoveAds, Level, Coins, PlayersData, TovaniAdsCounter, TovaniAdsConditionalCounter, Sublevel,
                  CurrentRunner, CurrentNeighbor, HighScore);
    copy.DeliveredPurchases = DeliveredPurchases;  // guarded with the coins they account for
    return copy;
}

bool SaveData::HoldsPurchase(const std::string& transaction) const {
    return std::find(DeliveredPurchases.begin(), DeliveredPurchases.end(), transaction) != DeliveredPurchases.end();
}

void SaveData::RecordPurchase(const std::string& transaction) {
    if (transaction.empty() || HoldsPurchase(transaction)) return;
    DeliveredPurchases.push_back(transaction);
    if (DeliveredPurchases.size() > kMaxDeliveredPurchases) DeliveredPurchases.erase(DeliveredPurchases.begin());
}

engine::OrderedJson SaveData::ToJson() const {
    engine::OrderedJson players = engine::OrderedJson::array();
    for (const PlayerData& p : PlayersData) players.push_back(p.ToJson());
    engine::OrderedJson j = engine::OrderedJson::object();
    j["MusicVolume"] = ShortestDecimal(MusicVolume);
    j["SFXVolume"] = ShortestDecimal(SFXVolume);
    j["HighScore"] = HighScore;
    j["RemoveAds"] = RemoveAds;
    j["Level"] = Level;
    j["Sublevel"] = Sublevel;
    j["Coins"] = Coins;
    j["CurrentRunner"] = CurrentRunner;
    j["CurrentNeighbor"] = CurrentNeighbor;
    j["PlayersData"] = std::move(players);
    j["TovaniAdsCounter"] = TovaniAdsCounter;
    j["TovaniAdsConditionalCounter"] = TovaniAdsConditionalCounter;
    j["hashOfSaveData"] = hashOfSaveData;
    if (!DeliveredPurchases.empty()) j["DeliveredPurchases"] = DeliveredPurchases;
    return j;
}

std::string SaveData::ToPrettyJson() const {
    // The fixed form (docs/save-file.md): four-space indent, "key": value, LF line ends, no
    // final newline, non-ASCII text as raw UTF-8. Invalid UTF-8 cannot come from a parsed file;
    // replacing it rather than throwing keeps a save from ever failing on it.
    return ToJson().dump(4, ' ', false, engine::OrderedJson::error_handler_t::replace);
}

void SaveData::ReadFrom(const engine::OrderedJson& j) {
    if (!j.is_object()) return;
    ReadVolume(j, "MusicVolume", MusicVolume);
    ReadVolume(j, "SFXVolume", SFXVolume);
    engine::Read(j, "HighScore", HighScore);
    engine::Read(j, "RemoveAds", RemoveAds);
    engine::Read(j, "Level", Level);
    engine::Read(j, "Sublevel", Sublevel);
    engine::Read(j, "Coins", Coins);
    engine::Read(j, "CurrentRunner", CurrentRunner);
    engine::Read(j, "CurrentNeighbor", CurrentNeighbor);
    ReadPlayers(j, PlayersData);
    engine::Read(j, "TovaniAdsCounter", TovaniAdsCounter);
    engine::Read(j, "TovaniAdsConditionalCounter", TovaniAdsConditionalCounter);
    engine::Read(j, "hashOfSaveData", hashOfSaveData);
    ReadPurchases(j, DeliveredPurchases);
}

SaveData* SaveData::Instance() { return Live::Get(); }

SaveData& SaveData::CreateInstance() {
    Live::Held() = std::make_unique<SaveData>();
    return *Live::Get();
}

void SaveData::ClearInstance() { Live::Held().reset(); }
