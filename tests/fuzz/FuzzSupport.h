#pragma once

// What the fuzz targets share: an abort that libFuzzer reports with the input that led to it,
// and a scratch data folder for the game.

#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>

#include "platform/app/Application.h"
#include "platform/core/Log.h"

namespace fuzzsupport {

/// Aborts with `target: what` unless `condition` holds.
inline void Require(bool condition, const char* target, const char* what) {
    if (condition) return;
    std::fprintf(stderr, "%s fuzz: %s\n", target, what);
    std::abort();
}

/// A fresh data folder named after `tag`, on a memory file system where there is one (fsync
/// costs nothing there).
inline std::filesystem::path MakeDataFolder(const std::string& tag) {
    namespace fs = std::filesystem;
    const fs::path base = fs::is_directory("/dev/shm") ? fs::path("/dev/shm") : fs::temp_directory_path();
    std::string pattern = (base / (tag + "-XXXXXX")).string();
    Require(::mkdtemp(pattern.data()) != nullptr, tag.c_str(), "cannot make a data folder");
    return pattern;
}

/// Makes a fresh data folder (as MakeDataFolder) the game's, removed at exit, and quiets the
/// log on stderr; once per process, before the first input.
inline std::filesystem::path UseScratchDataFolder(const std::string& tag) {
    engine::Log::SetStderr(false);
    const std::filesystem::path folder = MakeDataFolder(tag);
    engine::Application::SetPersistentDataPath(folder);
    std::atexit([] { std::filesystem::remove_all(engine::Application::persistentDataPath()); });
    return folder;
}

}  // namespace fuzzsupport
