/*
 * Gives the store and selection code shared helpers for sounds, alerts, the unlock list and
 * character look-up. The helpers keep no state of their own: they look up the live controllers,
 * the save record or the world's selection screen on each call. For ownership the selection screen
 * comes first and the save's list is the fallback, so PadPlayersData has to have made an entry
 * before that fallback can report a character as owned.
 */
#include "framework/FrameworkCalls.h"

#include <algorithm>

#include "framework/LMFSettings.h"
#include "framework/LMF_PlayerSelection.h"
#include "framework/LMF_SFXController.h"
#include "framework/SaveData.h"
#include "game/GameManager.h"
#include "platform/core/World.h"
#include "platform/resources/Resources.h"
#include "platform/sdk/native/NativeServices.h"

namespace frameworkcalls {

void PlaySound(SoundType sound) {
    if (!GameManager::Instance().IsSFXControllerAvailable()) return;
    if (LMF_SFXController* sfx = LMF_SFXController::Instance()) sfx->PlaySingleSFX(sound);
}

void ShowAlert(engine::World& world, std::string title, std::string message, std::vector<std::string> buttons,
               std::function<void(const std::string&)> completion) {
    world.Service<engine::native::NativeServices>().ui().ShowAlert(std::move(title), std::move(message),
                                                                   std::move(buttons), std::move(completion));
}

void PadPlayersData(int count) {
    SaveData* save = SaveData::Instance();
    if (!save) return;
    std::vector<PlayerData>& list = save->PlayersData;
    if (list.empty()) {
        // With count 2 and TotalPlayers 6 the list gets six entries, 0 and 5 unlocked; with
        // TotalPlayers 3 it gets three, and only entry 0 is unlocked.
        const int characters = std::max(count, LMFSettings::GetTotalPlayers());
        for (int i = 0; i < characters; ++i) list.emplace_back(UnlockedOnFirstRun(i));
        return;
    }
    // Three saved entries and count 5 add entries 3 and 4; a count below the current size adds
    // nothing and removes nothing.
    for (int i = static_cast<int>(list.size()); i < count; ++i) list.emplace_back(false);
}

bool IsCharacterOwned(engine::World& world, int index) {
    if (index < 0) return false;
    // An index past the end of the screen's list does not end the search here; it falls through to
    // the save's list.
    if (const LMF_PlayerSelection* selection = world.FindObjectOfType<LMF_PlayerSelection>(true);
        selection && index < static_cast<int>(selection->Players.size()))
        return selection->IsPlayerUnlocked(index);
    const SaveData* save = SaveData::Instance();
    return save && index < static_cast<int>(save->PlayersData.size()) &&
           save->PlayersData[static_cast<std::size_t>(index)].isUnlocked;
}

std::optional<engine::Color> CharacterColour(engine::World& world, int index) {
    const LMF_PlayerSelection* selection = world.FindObjectOfType<LMF_PlayerSelection>(true);
    if (!selection || index < 0 || index >= static_cast<int>(selection->Players.size())) return std::nullopt;
    const std::optional<engine::Json> look = engine::Resources::LoadJson(
        selection->Players[static_cast<std::size_t>(index)].Template);
    if (!look || !look->is_object()) return std::nullopt;
    const auto components = look->find("components");
    if (components == look->end() || !components->is_array()) return std::nullopt;
    for (const auto& c : *components) {
        if (!c.is_object() || c.value("type", "") != "Renderer") continue;
        const auto material = c.find("material");
        engine::Color colour;
        // A Renderer without a readable colour does not stop the loop, so a later Renderer
        // component can still supply one.
        if (material != c.end() && material->is_object() && engine::Read(*material, "color", colour)) return colour;
    }
    return std::nullopt;
}

void ShowAlreadyOwned(engine::World& world, const std::string& name) {
    ShowAlert(world, "Already Owned", " You already own " + name + ".");
}

}  // namespace frameworkcalls
