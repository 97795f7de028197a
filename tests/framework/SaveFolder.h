#pragma once

#include <filesystem>
#include <string>
#include <vector>

#include "platform/json/JsonFields.h"
#include "support/TempFolder.h"

namespace testsupport {

/// A fresh persistent data folder for one test: the app's persistent path points at it, the
/// framework log switch is on (so "Game save file ..." lines are written), and GameManager and
/// the live save record are dropped when it is made and when it goes away.
class SaveFolder {
public:
    SaveFolder();
    ~SaveFolder();
    SaveFolder(const SaveFolder&) = delete;
    SaveFolder& operator=(const SaveFolder&) = delete;

    const std::filesystem::path& dir() const { return dir_; }
    std::filesystem::path SavePath() const { return dir_ / "SavedGame.json"; }
    std::string ReadSave() const;
    engine::OrderedJson ReadSaveJson() const;
    void WriteSave(const std::string& text) const;
    /// Files kept aside as "SavedGame.json.corrupt-...".
    std::vector<std::filesystem::path> CorruptCopies() const;
    /// Files kept aside as "SavedGame.json.tampered-...".
    std::vector<std::filesystem::path> TamperedCopies() const;
    /// Every entry of the folder by name.
    std::vector<std::string> Entries() const;

private:
    TempFolder temp_;
    std::filesystem::path dir_;
};

}  // namespace testsupport
