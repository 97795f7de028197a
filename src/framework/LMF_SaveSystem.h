#pragma once

#include <string>

/// Reads and writes the live SaveData record as "SavedGame.json" in the persistent data folder,
/// guarded by a SHA-256 digest against hand-editing (docs/save-file.md has the file format).
///
/// Static operations only; main thread only. Nothing throws: failures become log lines and the
/// game goes on with a valid record.
class LMF_SaveSystem {
public:
    /// Stores the digest of the live record in its hashOfSaveData, then replaces the file with
    /// the record atomically (a crash mid-save leaves the previous file). False, with an error
    /// line in the platform log, when there is no live record or the file could not be written.
    static bool SaveProgress();

    /// Loads the file into the live record ("members present replace, members absent keep")
    /// and checks its digest:
    /// - no file: writes one from the live record;
    /// - digest differs (edited values, upper-case digest, digest missing): resets the live
    ///   record to the defaults, deletes the file, writes a fresh one and logs the warning
    ///   "Save file modification detected, Resetting your progress !" (always written);
    /// - file unreadable, not JSON, or not a JSON object: keeps it beside the save as
    ///   "SavedGame.json.corrupt-<UTC time>", resets the live record to the defaults and writes
    ///   a fresh file; warning logged.
    /// The live record keeps its address in every case. Without a live record it does nothing.
    static void LoadProgress();

    /// Deletes the file when it exists. The live record is not touched.
    static void DeleteProgress();

    /// The pretty-printed JSON of the live record's digest copy (SaveData::SaveObjectCreator):
    /// the text the digest is computed over. Empty without a live record.
    static std::string SaveObjectJSON();

    /// SHA-256 of the UTF-8 bytes of `saveContent` as 64 lower-case hex digits.
    static std::string HashGenerator(const std::string& saveContent);

    /// Full path of the save file: the persistent data folder joined with "SavedGame.json".
    static std::string GetSavePath();

    /// The warning logged when a digest does not match.
    static constexpr const char* kTamperWarning = "Save file modification detected, Resetting your progress !";
};
