// Loads arbitrary bytes as the preference file, as a game start does, and checks that every
// integer member is read as it was written, nothing else is taken, and that the file written
// afterwards loads back with the same values, whatever the bytes were.

#include <unistd.h>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <map>
#include <string>

#include "FuzzSupport.h"
#include "platform/app/Application.h"
#include "platform/core/Log.h"
#include "platform/files/Files.h"
#include "platform/json/JsonFields.h"
#include "platform/prefs/PlayerPrefs.h"

namespace fs = std::filesystem;
using engine::PlayerPrefs;

namespace {

void Require(bool condition, const char* what) { fuzzsupport::Require(condition, "preference-file", what); }

/// The members of `text` a preference store must hold: integers that fit 32 bits (a float
/// with a whole value counts). Parsed here independently of the store.
std::map<std::string, int> ExpectedValues(const std::string& text, bool& isObject) {
    std::map<std::string, int> out;
    const engine::Json j = engine::Json::parse(text, nullptr, false);
    isObject = !j.is_discarded() && j.is_object();
    if (!isObject) return out;
    for (const auto& [key, value] : j.items()) {
        if (!value.is_number()) continue;
        const double d = value.get<double>();
        if (value.is_number_integer() || value.is_number_unsigned()) {
            if (value.is_number_unsigned()
                    ? value.get<std::uint64_t>() <= INT32_MAX
                    : value.get<std::int64_t>() >= INT32_MIN && value.get<std::int64_t>() <= INT32_MAX)
                out[key] = static_cast<int>(value.get<std::int64_t>());
        } else if (d >= INT32_MIN && d <= INT32_MAX && d == static_cast<double>(static_cast<std::int64_t>(d))) {
            out[key] = static_cast<int>(d);
        }
    }
    return out;
}

void RequireHeld(const std::map<std::string, int>& expected, const std::string& text, const char* when) {
    const engine::Json j = engine::Json::parse(text, nullptr, false);
    if (j.is_discarded() || !j.is_object()) return;
    for (const auto& [key, value] : j.items()) {
        const auto it = expected.find(key);
        if (it == expected.end()) Require(!PlayerPrefs::HasKey(key), when);
        else Require(PlayerPrefs::HasKey(key) && PlayerPrefs::GetInt(key, it->second ^ 1) == it->second, when);
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    static const fs::path folder = fuzzsupport::UseScratchDataFolder("tilechase-fuzz-prefs");
    const std::string bytes(reinterpret_cast<const char*>(data), size);
    Require(engine::Files::WriteAtomic(PlayerPrefs::FilePath(), bytes), "cannot write the input");
    bool isObject = false;
    const std::map<std::string, int> expected = ExpectedValues(bytes, isObject);

    PlayerPrefs::Reload();
    RequireHeld(expected, bytes, "a member was read wrongly");

    // Whatever was read is written back as a JSON object of integers that reads back the same.
    Require(PlayerPrefs::Save(), "the preferences could not be saved");
    const std::optional<std::string> written = engine::Files::ReadAll(PlayerPrefs::FilePath());
    Require(written.has_value(), "the saved file cannot be read");
    const engine::Json saved = engine::Json::parse(*written, nullptr, false);
    Require(!saved.is_discarded() && saved.is_object(), "the saved file is not a JSON object");
    for (const auto& [key, value] : saved.items())
        Require(value.is_number_integer() && PlayerPrefs::GetInt(key) == value.get<int>(), "the saved file differs");
    if (isObject) Require(saved.size() == expected.size(), "the saved file holds other members");
    PlayerPrefs::Reload();
    RequireHeld(expected, bytes, "the saved file does not load back the same");
    return 0;
}
