#include "platform/prefs/PlayerPrefs.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <fstream>
#include <map>
#include <sstream>

#include "platform/app/Application.h"
#include "platform/core/Log.h"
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
    const Json j = Json::parse(text, nullptr, false);
    if (j.is_discarded() || !j.is_object()) {
        Warn(file.string() + " is not a JSON object; starting with no preferences");
        return values;
    }
    for (const auto& [key, value] : j.items()) {
        int v = 0;
        if (Read(j, key.c_str(), v))
            values[key] = v;
        else
            Warn("skipping \"" + key + "\" in " + file.string() + ": not a 32-bit integer");
    }
    return values;
}

std::map<std::string, int> ReadFile(const std::filesystem::path& file) {
    std::error_code ec;
    if (!std::filesystem::exists(file, ec)) return {};
    std::ifstream in(file, std::ios::binary);
    std::stringstream text;
    if (in) text << in.rdbuf();
    if (!in) {
        Warn("cannot read " + file.string() + "; starting with no preferences");
        return {};
    }
    return ParseValues(text.str(), file);
}

bool WriteAll(int fd, const std::string& text) {
    const char* p = text.data();
    size_t left = text.size();
    while (left > 0) {
        const ssize_t n = ::write(fd, p, left);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) return false;
        p += n;
        left -= static_cast<size_t>(n);
    }
    return true;
}

bool SyncFolder(const std::filesystem::path& folder) {
    const int fd = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0) return false;
    const bool ok = ::fsync(fd) == 0;
    ::close(fd);
    return ok;
}

/// Replaces `file` with `text` so that a reader sees the old or the new file, never a torn one.
/// Returns 0, or the errno of the step that failed.
int ReplaceAtomically(const std::filesystem::path& file, const std::string& text) {
    const auto folder = file.parent_path();
    std::error_code ec;
    std::filesystem::create_directories(folder, ec);
    std::string tmp = (folder / (file.filename().string() + ".tmp-XXXXXX")).string();
    const int fd = ::mkostemp(tmp.data(), O_CLOEXEC);
    if (fd < 0) return errno;
    int error = 0;
    errno = 0;
    if (!WriteAll(fd, text) || ::fsync(fd) != 0) error = errno ? errno : EIO;
    if (::close(fd) != 0 && error == 0) error = errno;
    if (error == 0 && ::rename(tmp.c_str(), file.c_str()) != 0) error = errno;
    if (error != 0) {
        ::unlink(tmp.c_str());
        return error;
    }
    return SyncFolder(folder) ? 0 : errno;
}

PrefsState& Loaded() {
    PrefsState& s = State();
    const auto file = PlayerPrefs::FilePath();
    if (!s.loaded || s.file != file) {
        s.values = ReadFile(file);
        s.file = file;
        s.loaded = true;
    }
    return s;
}

}  // namespace

std::filesystem::path PlayerPrefs::FilePath() { return Application::persistentDataPath() / kFileName; }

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
    Json j = Json::object();
    for (const auto& [key, value] : s.values) j[key] = value;
    const int error = ReplaceAtomically(s.file, j.dump(2) + "\n");
    if (error == 0) return true;
    Warn("cannot write " + s.file.string() + ": " + std::strerror(error));
    return false;
}

void PlayerPrefs::Reload() { State().loaded = false; }

}  // namespace engine
