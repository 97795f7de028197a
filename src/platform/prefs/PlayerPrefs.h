#pragma once

#include <cstddef>
#include <filesystem>
#include <string>

namespace engine {

/// Integer key-value preferences of the player, kept in "prefs.json" in the persistent data
/// folder (Application::persistentDataPath()) as one JSON object of key -> integer.
///
/// The store is read on first use and re-read when the persistent data folder changes (a test
/// or --data-dir pointing elsewhere). Every change is written through at once, so a preference
/// survives the process being killed; Save() writes again and reports the outcome. The file is
/// replaced atomically through Files::WriteAtomic (temporary file in the same folder, fsync,
/// rename, fsync of the folder).
///
/// Bad data from outside never stops the game: an unreadable or malformed file, or one larger
/// than kMaxFileBytes, is logged as a warning and the store starts empty (the next change
/// replaces the file); members that are not 32-bit integers are skipped with a warning. Without
/// a data folder (Application::persistentDataPath() empty) the values live in memory only.
/// Main thread only.
class PlayerPrefs {
public:
    PlayerPrefs() = delete;

    static constexpr const char* kFileName = "prefs.json";
    /// Largest preference file that is read. A real one holds a handful of keys.
    static constexpr std::size_t kMaxFileBytes = std::size_t{1} << 20;

    /// The stored value of `key`, or `defaultValue` when there is none.
    static int GetInt(const std::string& key, int defaultValue = 0);
    static void SetInt(const std::string& key, int value);
    static bool HasKey(const std::string& key);
    /// Removes `key`; nothing happens (and nothing is written) when it is not stored.
    static void DeleteKey(const std::string& key);
    static void DeleteAll();
    /// Writes the store to its file; false (and a logged warning) when that failed.
    static bool Save();

    /// Forgets what is held and reads the file of the current persistent data folder again.
    static void Reload();
    /// Path of the file for the current persistent data folder; empty when there is none.
    static std::filesystem::path FilePath();
};

}  // namespace engine
