#pragma once

#include <string>

#include "platform/json/JsonFields.h"

namespace TovaniInteractive::Shared {

/// One sync step done for a project on one platform (an entry of ProjectMeta::CheckList).
/// JSON members are the field names.
struct ProjectComplete {
    std::string Platform;  ///< A Platforms name ("Google", ...).
    std::string SyncType;  ///< A SharedUtils::SyncTypes name ("Project", ...).
    bool IsSynced = false;

    ProjectComplete() = default;
    ProjectComplete(std::string platform, std::string syncType, bool isSynced);

    /// A default record with the members of `j` that are present and of the right type.
    static ProjectComplete FromJson(const engine::Json& j);
    engine::OrderedJson ToJson() const;
};

}  // namespace TovaniInteractive::Shared
