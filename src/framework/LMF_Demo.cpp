/*
 * Turns the button action names of a template into calls on GameManager and the store manager,
 * bound in Awake and released in OnDestroy with the same object and owner.
 */
#include "framework/LMF_Demo.h"

#include <charconv>
#include <string>

#include "framework/LMF_StoreManager.h"
#include "game/GameManager.h"
#include "platform/core/Log.h"

void LMF_Demo::Configure(const engine::Json& j) { bindings_.Configure(j, "LMF_Demo"); }

void LMF_Demo::Awake() {
    bindings_.Bind(gameObject(), this, [this](const std::string& name) -> ButtonBindings::Action {
        if (name == "GameWin") return [this] { GameWin(); };
        if (name == "GameLoose") return [this] { GameLoose(); };
        if (name == "OpenStore") return [this] { OpenStore(); };
        if (name.starts_with("UpdateScore:")) {
            int score = 0;
            // 12 is the length of "UpdateScore:", so begin points at the number.
            const char* begin = name.data() + 12;
            const char* end = name.data() + name.size();
            const auto [ptr, ec] = std::from_chars(begin, end, score);
            // The whole rest must be one int: 50 passes, while nothing, 50x and an overflowing
            // number give an empty action, as an unknown name does.
            if (ec != std::errc() || ptr != end || begin == end) return {};
            return [this, score] { UpdateScore(score); };
        }
        return {};
    });
}

void LMF_Demo::OnDestroy() { bindings_.Unbind(gameObject(), this); }

void LMF_Demo::UpdateScore(int Score) { GameManager::Instance().UpdateScore(Score); }
void LMF_Demo::GameWin() { GameManager::Instance().GameWin(); }
void LMF_Demo::GameLoose() { GameManager::Instance().GameLoose(); }

void LMF_Demo::OpenStore() {
    if (LMF_StoreManager* store = LMF_StoreManager::Instance()) store->OpenStore(false);
    else engine::Log::Warning(kNoStoreWarning);
}
