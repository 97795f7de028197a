#pragma once

#include <cstddef>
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
    /// line in the platform log, when there is no live record or the file could not be written;
    /// false without a line when this run skips saves (see LoadProgress).
    static bool SaveProgress();

    /// Loads the file into the live record ("members present replace, members absent keep")
    /// and checks its digest:
    /// - no file: writes one from the live record;
    /// - digest differs (edited values, upper-case digest, digest missing): resets the live
    ///   record to the defaults, keeps the edited file beside the save as
    ///   "SavedGame.json.tampered-<UTC time>", writes a fresh one and logs the warning
    ///   "Save file modification detected, Resetting your progress !" (always written);
    /// - file unreadable, not JSON, not a JSON object, larger than kMaxFileBytes, or not a
    ///   regular file (a FIFO, a device; it is never waited on): keeps it beside the save as
    ///   "SavedGame.json.corrupt-<UTC time>", resets the live record to the defaults and writes
    ///   a fresh file; warning logged;
    /// - file there but not readable by this account (permission denied), or one that cannot be
    ///   moved aside: leaves it in place, resets the live record to the defaults and skips every
    ///   save (and DeleteProgress) of this run, so it is never replaced; said once in the log;
    /// - no data folder at all (Application::persistentDataPath() empty): defaults, nothing
    ///   saved; said once in the log.
    /// The live record keeps its address in every case. Without a live record it does nothing.
    static void LoadProgress();

    /// Deletes the file when it exists (not while this run leaves it alone, see LoadProgress).
    /// The live record is not touched.
    static void DeleteProgress();

    /// The pretty-printed JSON of the live record's digest copy (SaveData::SaveObjectCreator):
    /// the text the digest is computed over. Empty without a live record.
    static std::string SaveObjectJSON();

    /// SHA-256 of the UTF-8 bytes of `saveContent` as 64 lower-case hex digits.
    static std::string HashGenerator(const std::string& saveContent);

    /// Full path of the save file: the persistent data folder joined with "SavedGame.json".
    static std::string GetSavePath();

    /// Largest save file that is read; a larger one counts as unreadable. Real files are about
    /// a kilobyte.
    static constexpr std::size_t kMaxFileBytes = std::size_t{4} << 20;

    /// The warning logged when a digest does not match.
    static constexpr const char* kTamperWarning = "Save file modification detected, Resetting your progress !";
};
