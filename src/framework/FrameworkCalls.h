#pragma once

#include <functional>
#include <string>
#include <vector>

#include "framework/FrameworkEnums.h"

namespace engine {
class World;
}

/// Small calls the purchase, store and selection controllers share.
namespace frameworkcalls {

/// Plays one effect when the audio controller is available; nothing otherwise.
void PlaySound(SoundType sound);

/// A native alert (one button "Ok" unless `buttons` says otherwise); `completion`, when given,
/// hears the label pressed. Nothing is shown when the world has no native services.
void ShowAlert(engine::World& world, std::string title, std::string message, std::vector<std::string> buttons = {"Ok"},
               std::function<void(const std::string&)> completion = {});

/// Pads the save's unlock list to `count` entries. New entries follow the first-run rule: the
/// first runner (0) and the first neighbor (5) start unlocked, every other entry locked;
/// entries already there keep their state. Nothing happens without a live save record.
void PadPlayersData(int count);

/// Entries 0 and 5 are unlocked on a first run.
constexpr bool UnlockedOnFirstRun(int index) { return index == 0 || index == 5; }

}  // namespace frameworkcalls
