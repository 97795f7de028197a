// What a game start needs before it touches anything: the resources of an arena, and the
// persistent data folder to itself.

#include <iostream>

#include "Commands.h"
#include "assembly/GameComponents.h"
#include "game/RequiredResources.h"
#include "platform/app/Application.h"

std::optional<int> RequireResources() {
    RegisterGameComponents();  // templates name the game's components
    const std::string missing = RequiredResources::Report(RequiredResources::Missing());
    if (missing.empty()) return std::nullopt;
    std::cerr << "tilechase: " << missing << "\n";
    return 2;
}

std::optional<int> ClaimStart(std::optional<engine::FolderLock>& claim) {
    if (const std::optional<int> refused = RequireResources()) return refused;
    return ClaimDataFolder(claim);
}

std::optional<int> ClaimDataFolder(std::optional<engine::FolderLock>& claim) {
    const std::filesystem::path& folder = engine::Application::persistentDataPath();
    if (folder.empty()) {
        std::cerr << "tilechase: no data folder for the save file: neither XDG_DATA_HOME nor HOME is an absolute "
                     "folder and the user database has no home for this account; give one with --data-dir DIR\n";
        return 2;
    }
    claim = engine::FolderLock::Acquire(folder / (engine::Application::productName() + ".lock"));
    switch (claim->state()) {
        case engine::FolderLock::State::Held: return std::nullopt;
        case engine::FolderLock::State::Busy:
            std::cerr << "tilechase: the data folder " << folder.string() << " is in use by another running copy"
                      << (claim->holder() ? " (process " + std::to_string(claim->holder()) + ")" : std::string())
                      << "; close it, or start this one with another --data-dir\n";
            return 2;
        case engine::FolderLock::State::Unavailable:
            // The saves will tell whether the folder is usable at all; the lock only keeps copies apart.
            std::cerr << "tilechase: cannot lock the data folder " << folder.string() << " (" << claim->error()
                      << "); going on without the lock\n";
            return std::nullopt;
    }
    return std::nullopt;
}
