/*
 * Holds integer preferences in a map and mirrors them in a JSON file. Lookups and changes go
 * through Loaded(), which reads the file first when nothing is loaded or the path has changed. A
 * change edits the map, then Save() writes the whole map out. A file that cannot be used gives an
 * empty map, and a failed write leaves the map as it is.
 */
#include "platform/prefs/PlayerPrefs.h"

#include <map>

#include "platform/app/Application.h"
#include "platform/core/Log.h"
#include "platform/files/Files.h"
#include "platform/json/JsonFields.h"

namespace engine {
namespace {

struct PrefsState {
    bool loaded = false;
    std::filesystem::path file;  // the file the values were read from
    std::map<std::string, int> values;
};

PrefsState& State() {
    static PrefsState s;
    return s;
}

void Warn(const std::string& what) { Log::Warning("PlayerPrefs: " + what); }

std::map<std::string, int> ParseValues(const std::string& text, const std::filesystem::path& file) {
    std::map<std::string, int> values;
    // With exceptions turned off, malformed text comes back as a discarded value, tested next.
    const Json j = Json::parse(text, nullptr, false);
    if (j.is_discarded() || !j.is_object()) {
        Warn(file.string() + " is not a JSON object; starting with no preferences");
        return values;
    }
    for (const auto& [key, value] : j.items()) {
        int v = 0;
        if (Read(Json{{"v", value}}, "v", v))  // by value: a key may hold a NUL
            values[key] = v;
        else Warn("skipping \"" + key + "\" in " + file.string() + ": not a 32-bit integer");
    }
    return values;
}

std::map<std::string, int> ReadFile(const std::filesystem::path& file) {
    // A missing file is the normal first run, so it gives an empty map without a warning.
    if (file.empty() || !Files::Exists(file)) return {};
    const Files::ReadResult read = Files::Read(file, PlayerPrefs::kMaxFileBytes);
    if (read.status == Files::ReadStatus::TooLarge) {
        Warn(file.string() + " is larger than " + std::to_string(PlayerPrefs::kMaxFileBytes) +
             " bytes; starting with no preferences");
        return {};
    }
    if (read.status != Files::ReadStatus::Ok) {
        Warn("cannot read " + file.string() + "; starting with no preferences");
        return {};
    }
    return ParseValues(read.content, file);
}

PrefsState& Loaded() {
    PrefsState& s = State();
    const auto file = PlayerPrefs::FilePath();
    // Without a data folder both paths are empty, and thus equal after the first call, so values
    // held in memory survive. A new path replaces the map, including values that were never
    // written.
    if (!s.loaded || s.file != file) {
        s.values = ReadFile(file);
        s.file = file;
        s.loaded = true;
    }
    return s;
}

}  // namespace

std::filesystem::path PlayerPrefs::FilePath() {
    const std::filesystem::path& folder = Application::persistentDataPath();
    return folder.empty() ? std::filesystem::path() : folder / kFileName;
}

int PlayerPrefs::GetInt(const std::string& key, int defaultValue) {
    const auto& values = Loaded().values;
    auto it = values.find(key);
    return it == values.end() ? defaultValue : it->second;
}

void PlayerPrefs::SetInt(const std::string& key, int value) {
    Loaded().values[key] = value;
    Save();
}

bool PlayerPrefs::HasKey(const std::string& key) { return Loaded().values.count(key) > 0; }

void PlayerPrefs::DeleteKey(const std::string& key) {
    if (Loaded().values.erase(key) > 0) Save();
}

void PlayerPrefs::DeleteAll() {
    Loaded().values.clear();
    Save();
}

bool PlayerPrefs::Save() {
    PrefsState& s = Loaded();
    if (s.file.empty()) {
        Warn("there is no data folder; the preferences are kept in memory");
        return false;
    }
    Json j = Json::object();
    for (const auto& [key, value] : s.values) j[key] = value;
    std::error_code ec;
    // The error code keeps a failure from throwing; a folder that could not be made surfaces as a
    // failed write below.
    std::filesystem::create_directories(s.file.parent_path(), ec);
    if (Files::WriteAtomic(s.file, j.dump(2) + "\n")) return true;
    Warn("cannot write " + s.file.string() + "; the preferences are kept in memory");
    return false;
}

// Only clears the flag: the next access does the reading, and values that never reached the file
// are lost then.
void PlayerPrefs::Reload() { State().loaded = false; }

}  // namespace engine
