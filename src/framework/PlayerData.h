#pragma once

#include "platform/json/JsonFields.h"

/// One selectable character's entry in the save file: whether the player has unlocked it.
/// Entries sit in the order of the selection screen's character list.
struct PlayerData {
    explicit PlayerData(bool unlocked = false) : isUnlocked(unlocked) {}

    bool isUnlocked;

    /// {"isUnlocked": <bool>}
    engine::OrderedJson ToJson() const;
    /// Replaces isUnlocked when the member is a boolean; anything else keeps the current value.
    void ReadFrom(const engine::OrderedJson& j);

    bool operator==(const PlayerData&) const = default;
};
