#pragma once

#include <map>
#include <string>
#include <vector>

#include "platform/json/JsonFields.h"

namespace engine {

/// Output groups that sources are routed to, and named float parameters exposed to the game.
/// Each exposed parameter is the linear gain (0 to 1) of one group; a source's heard volume is
/// its own volume times the gain of its group.
///
/// Authored as JSON:
///   {"groups": {"Music": {"volume": 1}, "SFX": {"volume": 1}},
///    "exposed": {"MusicVolume": "Music", "SFXVolume": "SFX"}}
class AudioMixer {
public:
    AudioMixer() = default;
    /// Reads groups and exposed parameters; entries that are malformed or name an unknown group
    /// are left out with a warning.
    static AudioMixer FromJson(const Json& j, const std::string& name);

    const std::string& name() const { return name_; }
    bool HasGroup(const std::string& group) const { return groups_.count(group) > 0; }
    /// Gain of a group; 1 for a group the mixer does not have.
    float GroupGain(const std::string& group) const;
    /// Sets an exposed parameter, clamped to [0, 1]. False (nothing changes) for an unknown
    /// name or a value that is not a number.
    bool SetFloat(const std::string& parameter, float value);
    /// Reads an exposed parameter; false for an unknown name.
    bool GetFloat(const std::string& parameter, float& value) const;
    std::vector<std::string> ExposedParameters() const;

    /// Adds a group (used by FromJson and by tests that build a mixer in code).
    void AddGroup(const std::string& group, float gain = 1.0f);
    /// Exposes the gain of an existing group under `parameter`; false when the group is unknown.
    bool Expose(const std::string& parameter, const std::string& group);

private:
    std::string name_;
    std::map<std::string, float> groups_;
    std::map<std::string, std::string> exposed_;  ///< parameter -> group
};

}  // namespace engine
