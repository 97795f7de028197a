/*
 * Keeps two menu texts in step with the save by comparing its numbers with those last shown on
 * every update.
 */
#include "framework/MenuWallet.h"

#include <string>

#include "framework/SaveData.h"
#include "platform/core/GameObject.h"
#include "platform/ui/Text.h"

namespace {

void Write(engine::GameObject& owner, const char* child, const std::string& text) {
    if (engine::GameObject* o = owner.FindChild(child))
        if (auto* t = o->GetComponent<engine::Text>()) t->SetText(text);
}

}  // namespace

void MenuWallet::Refresh() {
    const SaveData* save = SaveData::Instance();
    if (!save) return;
    // The remembered number starts at -1, so a balance of 0 is still written the first time.
    if (save->Coins != coins_) Write(gameObject(), "Coins", "COINS " + std::to_string(coins_ = save->Coins));
    if (save->Level != level_) Write(gameObject(), "Level", "LEVEL " + std::to_string(level_ = save->Level));
}
