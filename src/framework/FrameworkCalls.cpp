#include "framework/FrameworkCalls.h"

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
    for (int i = static_cast<int>(save->PlayersData.size()); i < count; ++i)
        save->PlayersData.emplace_back(UnlockedOnFirstRun(i));
}

}  // namespace frameworkcalls
