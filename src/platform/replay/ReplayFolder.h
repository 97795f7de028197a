#pragma once

#include <filesystem>

namespace engine {

/// A folder of replays that keeps the newest few: names sort in the order they were written
/// (a time and a number), so the oldest are the first by name.
class ReplayFolder {
public:
    static constexpr const char* kExtension = ".tcreplay";

    /// Removes the first replays by name until `keep` are left; other files are left alone.
    static void KeepNewest(const std::filesystem::path& folder, int keep);
};

}  // namespace engine
