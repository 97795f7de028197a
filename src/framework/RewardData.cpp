/*
 * Overlays a reward template's members on the current values, turning enumerator names into values
 * through one shared helper.
 */
#include "framework/RewardData.h"

#include <string>

#include "platform/core/Log.h"

namespace {

template <class E>
void ReadEnum(const engine::Json& j, const char* key, E& out) {
    std::string name;
    // When nothing is read, out keeps its value without a warning; only an unknown name is logged.
    if (!engine::Read(j, key, name)) return;
    if (auto value = TovaniInteractive::Shared::Parse<E>(name)) out = *value;
    else engine::Log::Warning(std::string("Reward: unknown ") + key + " '" + name + "'; keeping the current one");
}

}  // namespace

void RewardData::ReadFrom(const engine::Json& j) {
    ReadEnum(j, "RewardType", RewardType);
    engine::Read(j, "BaseAmount", BaseAmount);
    engine::Read(j, "EnableRewardMultiplier", EnableRewardMultiplier);
    ReadEnum(j, "MultiplierCondition", MultiplierCondition);
}
