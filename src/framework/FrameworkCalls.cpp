#include "framework/FrameworkCalls.h"

#include <algorithm>

#include "framework/LMFSettings.h"
#include "framework/LMF_PlayerSelection.h"
#include "framework/LMF_SFXController.h"
#include "framework/SaveData.h"
#include "game/GameManager.h"
#include "platform/core/World.h"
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
        const int characters = std::max(count, LMFSettings::GetTotalPlayers());
        for (int i = 0; i < characters; ++i) list.emplace_back(UnlockedOnFirstRun(i));
        return;
    }
    for (int i = static_cast<int>(list.size()); i < count; ++i) list.emplace_back(false);
}

bool IsCharacterOwned(engine::World& world, int index) {
    if (index < 0) return false;
    if (const LMF_PlayerSelection* selection = world.FindObjectOfType<LMF_PlayerSelection>(true);
        selection && index < static_cast<int>(selection->Players.size()))
        return selection->IsPlayerUnlocked(index);
    const SaveData* save = SaveData::Instance();
    return save && index < static_cast<int>(save->PlayersData.size()) &&
           save->PlayersData[static_cast<std::size_t>(index)].isUnlocked;
}

void ShowAlreadyOwned(engine::World& world, const std::string& name) {
    ShowAlert(world, "Already Owned", " You already own " + name + ".");
}

}  // namespace frameworkcalls
