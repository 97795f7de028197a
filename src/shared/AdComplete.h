#pragma once

#include <string>
#include <vector>

#include "platform/json/JsonFields.h"

namespace TovaniInteractive::Shared {

/// One sync step done for the project's own creatives (an entry of ProjectMeta::AdCompleted).
/// JSON members are the field names.
struct AdComplete {
    std::string Platform;  ///< A Platforms name.
    std::string SyncType;  ///< A SharedUtils::SyncTypes name.
    bool IsSynced = false;
    int SyncCounter = 0;
    std::vector<std::string> FileName;  ///< File names of the synced creatives.

    AdComplete() = default;
    /// Leaves SyncCounter at 0 and FileName empty.
    AdComplete(std::string platform, std::string syncType, bool isSynced);

    /// A default record with the members of `j` that are present and of the right type;
    /// FileName entries that are not strings are skipped.
    static AdComplete FromJson(const engine::Json& j);
    engine::OrderedJson ToJson() const;
};

}  // namespace TovaniInteractive::Shared
