/*
 * Writes and reads one character's unlock flag; input that is not an object changes nothing.
 */
#include "framework/PlayerData.h"

engine::OrderedJson PlayerData::ToJson() const {
    engine::OrderedJson j = engine::OrderedJson::object();
    j["isUnlocked"] = isUnlocked;
    return j;
}

void PlayerData::ReadFrom(const engine::OrderedJson& j) {
    if (j.is_object()) engine::Read(j, "isUnlocked", isUnlocked);
}
