#pragma once

#include <memory>
#include <string>
#include <vector>

#include "framework/LMF_InAppController.h"
#include "framework/LMF_PlayerSelection.h"
#include "framework/LMF_StoreManager.h"
#include "framework/SaveData.h"
#include "framework/SaveFolder.h"
#include "platform/sdk/native/NativeServices.h"
#include "support/HeadlessWorld.h"
#include "support/LogCapture.h"

namespace testsupport {

/// A headless world with a fresh save folder and the native services on it, in window mode:
/// alerts wait to be read and pressed (NextAlert, Press), purchases take the outcome a case
/// scripts (Script("purchase approve")). The shipped framework objects are made from their
/// templates: the services (purchases, reminder, leaderboard), the store, the selection.
class StoreFixture : public HeadlessWorld {
protected:
    void SetUp() override;
    void TearDown() override;

    struct Alert {
        std::string title, message;
        std::vector<std::string> buttons;
    };

    engine::native::NativeServices& native() { return world().Service<engine::native::NativeServices>(); }
    /// The native services set up again on the same folder, as the next run of the game finds them.
    void RestartNative();
    void Script(const std::string& line);

    LMF_InAppController& MakePurchases();
    LMF_StoreManager& MakeStore();
    /// The selection panel, not opened; its ad calls are recorded in adRequests.
    LMF_PlayerSelection& MakeSelection();
    void Open(LMF_PlayerSelection& selection) { selection.gameObject().SetActive(true); }
    void Close(LMF_PlayerSelection& selection) { selection.gameObject().SetActive(false); }

    /// The alert waiting after up to a few frames, left shown; an empty title when none came.
    Alert NextAlert();
    /// Presses `label` on the shown alert and runs a frame.
    void Press(const std::string& label);
    /// Reads and presses (first button) every alert that comes within a few frames.
    std::vector<Alert> DrainAlerts();

    SaveData& save() { return *SaveData::Instance(); }
    /// The members of the save file on disk.
    engine::OrderedJson SavedFile() const { return folder->ReadSaveJson(); }
    std::vector<bool> Unlocks() const;

    std::unique_ptr<SaveFolder> folder;
    LogCapture log;
    double now = 1800000000;
    int adRequests = 0;
    bool videoAvailable = false;
    int videosShown = 0;
};

}  // namespace testsupport
