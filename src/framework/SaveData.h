#pragma once

#include <memory>
#include <string>
#include <vector>

#include "framework/PlayerData.h"
#include "platform/core/ProcessWide.h"
#include "platform/json/JsonFields.h"

/// All of the player's progress: the one record of the save file "SavedGame.json".
///
/// Exactly one record is live at a time (Instance). Every subsystem reads and changes it
/// directly and then calls LMF_SaveSystem::SaveProgress to persist it. The field order below is
/// the member order of the file and of the digest text; it must never change (docs/save-file.md).
class SaveData {
public:
    /// The defaults of a new player: full volumes, level 1, no characters, everything else 0.
    SaveData() = default;

    /// Builds the digest copy of a record (see SaveObjectCreator). Starts from the defaults and
    /// then stores every argument except `currentRunner`: the neighbor index goes into both
    /// CurrentRunner and CurrentNeighbor, so the chosen runner never enters the digest. The
    /// volumes stay at 1 and hashOfSaveData empty, so volume changes never enter it either.
    SaveData(bool removeAds, int level, int coins, std::vector<PlayerData> players, int tovaniAdsCounter,
             int tovaniAdsConditionalCounter, int sublevel, int currentRunner, int currentNeighbor, int highScore);

    float MusicVolume = 1.0f;             ///< Linear gain 0..1 of the music group.
    float SFXVolume = 1.0f;               ///< Linear gain 0..1 of the sound-effects group.
    int HighScore = 0;                    ///< Running total of match rewards.
    bool RemoveAds = false;               ///< Network and house ads switched off for good.
    int Level = 1;                        ///< Arcade level reached.
    int Sublevel = 0;                     ///< Arcade sub-level within the level.
    int Coins = 0;                        ///< Coin balance.
    int CurrentRunner = 0;                ///< Index of the chosen runner in the character list.
    int CurrentNeighbor = 0;              ///< Index of the chosen neighbor among the neighbor characters.
    std::vector<PlayerData> PlayersData;  ///< One entry per selectable character, in list order.
    int TovaniAdsCounter = 0;             ///< House-ad counter; carried, never advanced.
    int TovaniAdsConditionalCounter = 0;  ///< Rotation counter of the conditional house-ad placement.
    std::string hashOfSaveData;           ///< 64 lower-case hex digits; empty until the first save.
    /// Transaction identifiers of the coin packs whose coins this record holds, oldest first,
    /// at most kMaxDeliveredPurchases. A store delivers a coin pack again until the game
    /// finishes it, which it does once this record is on disk; a delivery found here is not
    /// credited again. Written (last, and into the digest) only when not empty, so files and
    /// digests of players who never bought a pack stay as they were.
    std::vector<std::string> DeliveredPurchases;

    static constexpr std::size_t kMaxDeliveredPurchases = 64;

    /// Whether the coins of purchase `transaction` are in this record.
    bool HoldsPurchase(const std::string& transaction) const;
    /// Notes that this record holds the coins of `transaction` (the oldest note dropped past
    /// kMaxDeliveredPurchases: a store finishes a purchase long before 64 more are bought).
    void RecordPurchase(const std::string& transaction);

    /// The record with the digest-relevant members of this one and the rest at their defaults
    /// (volumes 1, CurrentRunner = CurrentNeighbor, empty digest). LMF_SaveSystem calls it on
    /// the live record.
    SaveData SaveObjectCreator() const;

    /// The thirteen members in declaration order, PlayersData as an array of {"isUnlocked": b},
    /// then DeliveredPurchases when it is not empty.
    engine::OrderedJson ToJson() const;
    /// The fixed pretty-printed text of ToJson: the form of the file and of the digest input.
    std::string ToPrettyJson() const;
    /// Members present with the right type replace the current values; members absent or of
    /// another type keep them. Never throws. Volumes must be finite numbers and are clamped to
    /// 0..1. PlayersData is replaced when it is an array; an element that is not an object
    /// becomes a locked entry so the later entries keep their indices.
    void ReadFrom(const engine::OrderedJson& j);

    bool operator==(const SaveData&) const = default;

    /// The live record, or nullptr before the game has created one.
    static SaveData* Instance();
    /// Makes a new default record the live one (dropping any previous one) and returns it.
    static SaveData& CreateInstance();
    /// Drops the live record (the menu's reset, and tests between cases).
    static void ClearInstance();

private:
    using Live = engine::ProcessWide<SaveData, std::unique_ptr<SaveData>>;
};
