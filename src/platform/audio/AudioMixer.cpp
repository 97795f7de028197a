/*
 * Reads a mixer from JSON and gives access to group gains, kept in [0, 1], through exposed
 * parameter names. A parameter stores no value of its own: SetFloat and GetFloat follow exposed_
 * to the group's entry in groups_. Two parameters that name one group therefore share its gain.
 */
#include "platform/audio/AudioMixer.h"

#include <algorithm>
#include <cmath>

#include "platform/core/Log.h"

namespace engine {

AudioMixer AudioMixer::FromJson(const Json& j, const std::string& name) {
    AudioMixer mixer;
    mixer.name_ = name;
    if (auto groups = j.find("groups"); groups != j.end() && groups->is_object()) {
        for (auto& [group, def] : groups->items()) {
            float gain = 1.0f;
            // A definition that is not an object still creates its group, at gain 1.
            if (def.is_object()) Read(def, "volume", gain);
            mixer.AddGroup(group, gain);
        }
    }
    // Must follow the groups, since Expose refuses a group that does not exist yet.
    if (auto exposed = j.find("exposed"); exposed != j.end() && exposed->is_object()) {
        for (auto& [parameter, group] : exposed->items()) {
            if (!group.is_string() || !mixer.Expose(parameter, group.get<std::string>()))
                Log::Warning("Audio: mixer " + name + " parameter " + parameter + " names no group; left out");
        }
    }
    return mixer;
}

float AudioMixer::GroupGain(const std::string& group) const {
    auto it = groups_.find(group);
    return it == groups_.end() ? 1.0f : it->second;
}

bool AudioMixer::SetFloat(const std::string& parameter, float value) {
    auto it = exposed_.find(parameter);
    if (it == exposed_.end() || std::isnan(value)) return false;
    // Expose admitted only existing groups and none is ever removed, so this updates an entry and
    // adds none.
    groups_[it->second] = std::clamp(value, 0.0f, 1.0f);
    return true;
}

bool AudioMixer::GetFloat(const std::string& parameter, float& value) const {
    auto it = exposed_.find(parameter);
    if (it == exposed_.end()) return false;
    value = GroupGain(it->second);
    return true;
}

std::vector<std::string> AudioMixer::ExposedParameters() const {
    std::vector<std::string> out;
    for (auto& [parameter, group] : exposed_) out.push_back(parameter);
    return out;
}

void AudioMixer::AddGroup(const std::string& group, float gain) {
    // NaN is tested first because clamping would not remove it.
    groups_[group] = std::isnan(gain) ? 1.0f : std::clamp(gain, 0.0f, 1.0f);
}

bool AudioMixer::Expose(const std::string& parameter, const std::string& group) {
    if (!HasGroup(group)) return false;
    exposed_[parameter] = group;
    return true;
}

}  // namespace engine
