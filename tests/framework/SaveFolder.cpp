/*
 * Gives save tests a real directory and goes straight to the files in it, so a test can plant a
 * save before the game loads it or inspect what the game wrote. The constructor redirects the
 * app's data path before it resets GameManager, and the listing methods read the directory anew on
 * each call.
 */
#include "framework/SaveFolder.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>
#include <sstream>

#include "game/GameManager.h"
#include "platform/app/Application.h"
#include "shared/SharedUtils.h"

namespace fs = std::filesystem;

namespace testsupport {

SaveFolder::SaveFolder() : temp_("save"), dir_(temp_.path()) {
    engine::Application::SetPersistentDataPath(dir_);
    TovaniInteractive::Shared::SharedUtils::EnableLogs = true;
    GameManager::ResetForTests();
}

SaveFolder::~SaveFolder() {
    // Runs before the members are destroyed, so GameManager is reset while temp_ still exists.
    GameManager::ResetForTests();
    TovaniInteractive::Shared::SharedUtils::EnableLogs = false;
}

std::string SaveFolder::ReadSave() const {
    // A missing file is no error here: the result is an empty string.
    std::ifstream in(SavePath(), std::ios::binary);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

// With exceptions off, broken text gives a discarded value instead of a throw.
engine::OrderedJson SaveFolder::ReadSaveJson() const { return engine::OrderedJson::parse(ReadSave(), nullptr, false); }

void SaveFolder::WriteSave(const std::string& text) const { std::ofstream(SavePath(), std::ios::binary) << text; }

namespace {
std::vector<fs::path> StartingWith(const fs::path& dir, const std::string& prefix) {
    std::vector<fs::path> out;
    for (const auto& entry : fs::directory_iterator(dir))
        if (entry.path().filename().string().rfind(prefix, 0) == 0) out.push_back(entry.path());
    return out;
}
}  // namespace

std::vector<fs::path> SaveFolder::CorruptCopies() const { return StartingWith(dir_, "SavedGame.json.corrupt-"); }

std::vector<fs::path> SaveFolder::TamperedCopies() const { return StartingWith(dir_, "SavedGame.json.tampered-"); }

std::vector<std::string> SaveFolder::Entries() const {
    std::vector<std::string> out;
    for (const auto& entry : fs::directory_iterator(dir_)) out.push_back(entry.path().filename().string());
    // Directory iteration has no fixed order; sorting lets tests compare whole lists.
    std::sort(out.begin(), out.end());
    return out;
}

}  // namespace testsupport
