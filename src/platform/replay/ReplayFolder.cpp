/*
 * Prunes a folder by sorting the paths of its replay files and deleting from the front of that
 * list.
 */
#include "platform/replay/ReplayFolder.h"

#include <algorithm>
#include <vector>

namespace engine {

void ReplayFolder::KeepNewest(const std::filesystem::path& folder, int keep) {
    std::error_code ec;
    std::vector<std::filesystem::path> found;
    for (const auto& entry : std::filesystem::directory_iterator(folder, ec))
        if (entry.is_regular_file(ec) && entry.path().extension() == kExtension) found.push_back(entry.path());
    std::sort(found.begin(), found.end());
    // Adding to i avoids an unsigned subtraction that would wrap when fewer files exist than are
    // kept; with 5 files and keep 3, i takes 0 and 1.
    for (std::size_t i = 0; i + static_cast<std::size_t>(std::max(keep, 0)) < found.size(); ++i)
        std::filesystem::remove(found[i], ec);
}

}  // namespace engine
