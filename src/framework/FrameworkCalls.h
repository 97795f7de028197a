#pragma once

#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "framework/FrameworkEnums.h"
#include "platform/ui/Color.h"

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

/// Pads the save's unlock list to `count` entries; entries already there keep their state.
/// An empty list is a first run: it gets one entry per character (at least TotalPlayers of the
/// settings, at least `count`), the first runner (0) and the first neighbor (5) unlocked and
/// every other entry locked. A list that already has entries (a save from before characters
/// were added) gets locked entries only, so an update never gives a character away.
/// Nothing happens without a live save record.
void PadPlayersData(int count);

/// Entries 0 and 5 are unlocked on a first run.
constexpr bool UnlockedOnFirstRun(int index) { return index == 0 || index == 5; }

/// Whether character `index` of the selection list is already the player's: the selection
/// screen's own judgement when the world has one (purchase type, level, unlock flag), else the
/// save's unlock flag. The store and the selection ask this before they take anything, so
/// neither sells what the other has already sold. False for an index outside the lists.
bool IsCharacterOwned(engine::World& world, int index);

/// The colour character `index` of the selection list is drawn in (its template's Renderer
/// material), to show it on a store item; none without a selection screen, for an index outside
/// its list or a template without a colour.
std::optional<engine::Color> CharacterColour(engine::World& world, int index);

/// The one answer to buying a character that is already owned: the alert "Already Owned"
/// with " You already own <name>.". Nothing is charged.
void ShowAlreadyOwned(engine::World& world, const std::string& name);

}  // namespace frameworkcalls
