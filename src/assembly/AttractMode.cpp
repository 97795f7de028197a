/*
 * Counts unscaled seconds while the main menu or mode selection is active, and presses on once
 * lingerSeconds is reached.
 */
#include "assembly/AttractMode.h"

#include "framework/LMF_InterfaceController.h"
#include "framework/LMF_MainMenu.h"
#include "platform/core/GameObject.h"
#include "platform/core/World.h"

void AttractMode::Update() {
    LMF_InterfaceController* ui = LMF_InterfaceController::Instance();
    LMF_MainMenu* menu = world().FindObjectOfType<LMF_MainMenu>(true);
    if (!ui || !menu || LMF_InterfaceController::IsSwitching()) {
        shownFor_ = 0;
        return;
    }
    const bool onMenu = ui->MainMenu && ui->MainMenu->activeInHierarchy();
    const bool onModes = ui->GameSelectionM && ui->GameSelectionM->activeInHierarchy();
    if (!onMenu && !onModes) {
        shownFor_ = 0;
        return;
    }
    shownFor_ += world().time().unscaledDeltaTime;
    if (shownFor_ < lingerSeconds) return;
    // Starting over makes the next press wait a full linger, even if a panel is still up.
    shownFor_ = 0;
    // The main menu goes first if both are active.
    if (onMenu) menu->PlayGame();
    else menu->ArcadeGame();
}
