#pragma once

#include <cstdlib>
#include <filesystem>
#include <iostream>
#include <string>
#include <system_error>

namespace engine {

/// A data folder of its own for a run that must not touch the player's (a bot's match, a check
/// tool's run), removed with everything in it when the run ends.
class TempDataFolder {
public:
    TempDataFolder() {
        std::error_code ec;
        std::string pattern = (std::filesystem::temp_directory_path(ec) / "tilechase-XXXXXX").string();
        if (!ec && mkdtemp(pattern.data())) path_ = pattern;
        else std::cerr << "tilechase: cannot make a temporary data folder\n";
    }
    ~TempDataFolder() {
        std::error_code ec;
        if (!path_.empty()) std::filesystem::remove_all(path_, ec);
    }
    TempDataFolder(const TempDataFolder&) = delete;
    TempDataFolder& operator=(const TempDataFolder&) = delete;

    bool ok() const { return !path_.empty(); }
    const std::filesystem::path& path() const { return path_; }

private:
    std::filesystem::path path_;
};

}  // namespace engine
