#include "framework/SaveFolder.h"

#include <gtest/gtest.h>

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
    GameManager::ResetForTests();
    TovaniInteractive::Shared::SharedUtils::EnableLogs = false;
}

std::string SaveFolder::ReadSave() const {
    std::ifstream in(SavePath(), std::ios::binary);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

engine::OrderedJson SaveFolder::ReadSaveJson() const {
    return engine::OrderedJson::parse(ReadSave(), nullptr, false);
}

void SaveFolder::WriteSave(const std::string& text) const { std::ofstream(SavePath(), std::ios::binary) << text; }

std::vector<fs::path> SaveFolder::CorruptCopies() const {
    std::vector<fs::path> out;
    for (const auto& entry : fs::directory_iterator(dir_))
        if (entry.path().filename().string().rfind("SavedGame.json.corrupt-", 0) == 0) out.push_back(entry.path());
    return out;
}

}  // namespace testsupport
